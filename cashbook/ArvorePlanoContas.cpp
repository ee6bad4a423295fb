/*
 * Joins a line edit and a button with a popup frame that holds the account tree. Callers empty it
 * with limpar and fill it with adicionar, which also indexes each node by code. A click or
 * activation in the tree passes the node's code to escolher, which remembers it and writes the
 * node's text in the box. codigo works back from the text, so what the user types after choosing
 * still counts.
 */
#include "cashbook/ArvorePlanoContas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ArvorePlanoContas::ArvorePlanoContas(QWidget* parent) : QWidget(parent)
{
    auto* ly = new QHBoxLayout(this);
    ly->setContentsMargins(0, 0, 0, 0);
    ly->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("EdPlanoContas"));
    botao_ = new QToolButton(this);
    botao_->setArrowType(Qt::DownArrow);
    botao_->setFocusPolicy(Qt::NoFocus);
    ly->addWidget(edit_);
    ly->addWidget(botao_);
    setFocusProxy(edit_);

    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::Box);
    auto* lp = new QVBoxLayout(popup_);
    lp->setContentsMargins(0, 0, 0, 0);
    arvore_ = new QTreeWidget(popup_);
    arvore_->setObjectName(QStringLiteral("TvPlanoContas"));
    arvore_->setHeaderHidden(true);
    arvore_->setColumnCount(1);
    lp->addWidget(arvore_);

    connect(botao_, &QToolButton::clicked, this, [this] { abrir(); });
    connect(arvore_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        escolher(item->data(0, Qt::UserRole).toInt());
        fechar();
        edit_->setFocus();
    });
    // Activation, such as Enter in the tree, does the same as a click; where one click raises both
    // signals, the second run repeats the same choice.
    connect(arvore_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        escolher(item->data(0, Qt::UserRole).toInt());
        fechar();
        edit_->setFocus();
    });
}

void ArvorePlanoContas::limpar()
{
    // Clearing the tree deletes its nodes, so the index must be emptied with it or it would hold
    // dangling pointers. The text in the box stays.
    arvore_->clear();
    porCodigo_.clear();
    escolhido_ = 0;
}

QTreeWidgetItem* ArvorePlanoContas::adicionar(QTreeWidgetItem* pai, const QString& texto, int codigo)
{
    auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(arvore_);
    item->setText(0, texto);
    item->setData(0, Qt::UserRole, codigo);
    // A code added twice keeps both nodes in the tree, but the index finds the later one.
    porCodigo_.insert(codigo, item);
    return item;
}

QString ArvorePlanoContas::text() const
{
    return edit_->text();
}

void ArvorePlanoContas::escolher(int codigo)
{
    QTreeWidgetItem* item = porCodigo_.value(codigo);
    escolhido_ = item ? codigo : 0;
    edit_->setText(item ? item->text(0) : QString());
    if (item)
        arvore_->setCurrentItem(item);
}

QString ArvorePlanoContas::textoDe(int codigo) const
{
    QTreeWidgetItem* item = porCodigo_.value(codigo);
    return item ? item->text(0) : QString();
}

int ArvorePlanoContas::codigo() const
{
    const QString t = edit_->text().trimmed();
    if (t.isEmpty())
        return 0;
    // The remembered code decides between equal texts, but only while the box still shows that
    // node's text.
    if (escolhido_ != 0 && textoDe(escolhido_).trimmed() == t)
        return escolhido_;
    int achado = -1;
    for (auto it = porCodigo_.cbegin(); it != porCodigo_.cend(); ++it)
        if (it.value()->text(0).trimmed() == t) {
            if (achado != -1)
                return -1;   // the text of several accounts
            achado = it.key();
        }
    return achado;
}

void ArvorePlanoContas::abrir()
{
    const int largura = qMax(width(), 360);
    popup_->resize(largura, 300);
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    arvore_->setFocus();
}

void ArvorePlanoContas::fechar()
{
    popup_->hide();
}
