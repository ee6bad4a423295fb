#pragma once
// A bar of groups, one under the other, every group open at the start and
// each collapsed and opened again by a click on its header (the original's
// group bar; a QToolBox would keep only one group open).

#include <QScrollArea>
#include <QString>

class QToolButton;
class QVBoxLayout;

class GroupBar : public QScrollArea {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);

    // Adds a group under the others; the bar takes the widget.
    int addItem(QWidget* content, const QString& title);
    int count() const { return int(groups_.size()); }
    QString itemText(int index) const;
    QWidget* widget(int index) const;
    QToolButton* header(int index) const;
    bool isItemExpanded(int index) const;
    void setItemExpanded(int index, bool expanded);

private:
    struct Group {
        QToolButton* header;
        QWidget* content;
    };
    QWidget* inner_;
    QVBoxLayout* layout_;
    std::vector<Group> groups_;
};
