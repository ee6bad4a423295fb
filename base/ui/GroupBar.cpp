/*
 * Stacks headers and contents in a scrolling column, where a click on a header shows or hides the
 * content below it. The header's toggled signal and direct calls both end in setItemExpanded,
 * which keeps visibility, arrow and checked state in step.
 */
#include "base/ui/GroupBar.h"

#include <QToolButton>
#include <QVBoxLayout>

GroupBar::GroupBar(QWidget* parent) : QScrollArea(parent), inner_(new QWidget), layout_(new QVBoxLayout(inner_))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    // The stretch stays last and takes the spare height, so the groups keep to the top.
    layout_->addStretch(1);
    setWidget(inner_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int GroupBar::addItem(QWidget* content, const QString& title)
{
    auto* h = new QToolButton(inner_);
    h->setText(title);
    h->setCheckable(true);
    h->setChecked(true);
    h->setArrowType(Qt::DownArrow);
    h->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = h->font();
    f.setBold(true);
    h->setFont(f);
    content->setParent(inner_);
    const int index = count();
    groups_.push_back({h, content});
    // before the closing stretch
    layout_->insertWidget(layout_->count() - 1, h);
    layout_->insertWidget(layout_->count() - 1, content);
    // Connected after setChecked(true), so building the header triggers nothing. The captured
    // index stays right because groups are only appended.
    connect(h, &QToolButton::toggled, this, [this, index](bool on) { setItemExpanded(index, on); });
    return index;
}

QString GroupBar::itemText(int index) const
{
    return index >= 0 && index < count() ? groups_[size_t(index)].header->text() : QString();
}

QWidget* GroupBar::widget(int index) const
{
    return index >= 0 && index < count() ? groups_[size_t(index)].content : nullptr;
}

QToolButton* GroupBar::header(int index) const
{
    return index >= 0 && index < count() ? groups_[size_t(index)].header : nullptr;
}

bool GroupBar::isItemExpanded(int index) const
{
    // isHidden asks about the content itself, so an open group counts as expanded even before the
    // bar is shown.
    return index >= 0 && index < count() && !groups_[size_t(index)].content->isHidden();
}

void GroupBar::setItemExpanded(int index, bool expanded)
{
    if (index < 0 || index >= count())
        return;
    const Group& g = groups_[size_t(index)];
    g.content->setVisible(expanded);
    g.header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // Changing the check emits toggled and enters this method once more; by then the states agree
    // and it stops.
    if (g.header->isChecked() != expanded)
        g.header->setChecked(expanded);
}
