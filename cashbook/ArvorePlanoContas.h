#pragma once
// A drop-down tree of the chart of accounts: a text box that shows the chosen
// node's text ("Salários - 3.1.01.01") and a button that opens the tree. The
// chosen account is kept by its code, so two accounts of the same text do not
// mix; a typed text counts when it is the text of exactly one node.

#include <QHash>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class ArvorePlanoContas : public QWidget {
    Q_OBJECT
public:
    explicit ArvorePlanoContas(QWidget* parent = nullptr);

    void limpar();
    // A node under pai (nullptr: at the top) for the account of that code.
    QTreeWidgetItem* adicionar(QTreeWidgetItem* pai, const QString& texto, int codigo);
    QTreeWidget* arvore() const { return arvore_; }
    QLineEdit* edit() const { return edit_; }

    QString text() const;
    // Chooses the node of that code (0 or an unknown code: none) and shows its text.
    void escolher(int codigo);
    // The account of the shown text: 0 for an empty text, -1 when the text is
    // no node's (or the text of several nodes and none was chosen).
    int codigo() const;
    // The text of the node of that code; empty when there is none.
    QString textoDe(int codigo) const;

    void abrir();    // shows the tree under the box
    void fechar();

private:
    QLineEdit* edit_;
    QToolButton* botao_;
    QFrame* popup_;
    QTreeWidget* arvore_;
    QHash<int, QTreeWidgetItem*> porCodigo_;
    int escolhido_ = 0;
};
