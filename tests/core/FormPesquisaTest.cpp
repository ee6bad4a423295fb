// The search mechanism's column tables on their own: a grid shows its table's
// columns in order, with the titles, types, masks and widths the table gives
// and its total boxes; the report lays its own table out under the title.

#include "ScriptedForms.h"
#include "ScriptedReportOutput.h"
#include "TestEnv.h"
#include "base/db/MemTableModel.h"
#include "base/db/Query.h"
#include "base/ui/DbGrid.h"
#include "base/ui/Form.h"
#include "core/FormPesquisa.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Puts a grid, two total boxes and a button on a bare form and lets FormPesquisa fill them from a
// query of two constant rows. The first test registers the column table, the count box and the
// button, empties everything with fechar(), then lists the rows twice and compares what is
// displayed. The second gives the report a column table of its own, renders it to a PDF and
// searches the text extracted from it. Both register the grid with addGrid() before they list any
// rows.
class FormPesquisaTest : public ::testing::Test {
protected:
    FormPesquisaTest()
    {
        env.createDm();
        // The grid, the boxes and the button are children of the form, which deletes them; the
        // fixture keeps plain pointers. The boxes are found again by object name, and a column's
        // total refers to its box by that same name.
        grade = new DbGrid(&form);
        grade->setObjectName(QStringLiteral("DBGrid1"));
        for (const char* n : {"EdRegistros", "EdValorTotal"}) {
            auto* e = new QLineEdit(&form);
            e->setObjectName(QLatin1String(n));
        }
        botao = new QPushButton(&form);
        pesquisa = new FormPesquisa(&form, QStringLiteral("Teste"));
    }

    // rows: id, name, value, due date
    void lista()
    {
        // column1 to column4 are the names SQLite gives the columns of a VALUES list; the aliases
        // turn them into the field names that the column tables refer to.
        Query q(QStringLiteral("SELECT column1 AS id, column2 AS Nome, column3 AS Valor, column4 AS Vencimento "
                               "FROM (VALUES (1, 'Ana', 10.5, '2024-03-02 00:00:00'), "
                               "(2, 'Bia', 1200, '2024-03-01 00:00:00'))"));
        pesquisa->listar(q);
    }
    QLineEdit* caixa(const char* n) { return form.findChild<QLineEdit*>(QLatin1String(n)); }
    // Walks the columns by visual position and maps each to its logical index, so the titles come
    // out in the order seen on screen. Hidden columns are skipped: of the four fields of lista(),
    // id is left out.
    QStringList cabecalho() const
    {
        QStringList t;
        for (int v = 0; v < grade->model()->columnCount(); ++v) {
            const int l = grade->horizontalHeader()->logicalIndex(v);
            if (!grade->isColumnHidden(l))
                t << grade->model()->headerData(l, Qt::Horizontal).toString();
        }
        return t;
    }

    // Declared before form, so the form and its children are destroyed while the test environment
    // still exists.
    TestEnv env;
    Form form;
    DbGrid* grade;
    QPushButton* botao;
    FormPesquisa* pesquisa;
};

TEST_F(FormPesquisaTest, AGridShowsItsTablesColumnsWithTheirTitlesTypesWidthsAndTotals)
{
    // The entries leave out different settings to exercise the defaults: Valor has no title and
    // shows its field name, and it has no mask and gets the money format.
    const std::vector<FormPesquisa::ColunaGrade> colunas = {
        {.campo = "Nome", .titulo = "Titular", .largura = 190},
        {.campo = "Valor", .largura = 85, .tipo = ColType::Money, .total = "EdValorTotal"},
        {.campo = "Vencimento", .titulo = "Vence", .mascara = "dd/mm/yyyy"},
    };
    pesquisa->addGrid(grade, colunas, FormPesquisa::Ordenacao::Alterna);
    pesquisa->addTotal(caixa("EdRegistros"));
    pesquisa->setBotoesResultado({botao});
    // Closing before anything is listed gives the empty state to compare with: no total and a
    // disabled button.
    pesquisa->fechar();
    EXPECT_TRUE(caixa("EdValorTotal")->text().isEmpty());
    EXPECT_FALSE(botao->isEnabled());

    lista();
    // the columns of the table, in its order; the key column is hidden
    EXPECT_EQ(cabecalho(), (QStringList{"Titular", "Valor", "Vence"}));
    const MemColumn* valor = pesquisa->lista().columnByName(QStringLiteral("Valor"));
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->type, ColType::Money);
    // The part after the semicolon formats negative amounts.
    EXPECT_EQ(valor->displayFormat, QStringLiteral("R$ ,0.00;-R$ ,0.00"));
    EXPECT_EQ(pesquisa->lista().columnByName(QStringLiteral("Vencimento"))->displayFormat,
              QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(grade->columnWidth(grade->memModel()->viewColumn(QStringLiteral("Nome"))), 190);
    // Row 1 is Bia with 1200. The mask is written with a comma for thousands and a point for
    // decimals, but the text comes out with Brazilian separators.
    EXPECT_EQ(grade->model()->data(grade->model()->index(1, grade->memModel()->viewColumn(QStringLiteral("Valor"))))
                  .toString(),
              QStringLiteral("R$ 1.200,00"));
    // 10.5 + 1200 = 1210.50, summed over both rows.
    EXPECT_EQ(caixa("EdValorTotal")->text(), QStringLiteral("R$ 1.210,50"));
    EXPECT_EQ(caixa("EdRegistros")->text(), QStringLiteral("2"));
    EXPECT_TRUE(botao->isEnabled());

    // a new load (a fresh set of columns) gets the same titles and types
    lista();
    EXPECT_EQ(cabecalho(), (QStringList{"Titular", "Valor", "Vence"}));
    EXPECT_EQ(pesquisa->lista().columnByName(QStringLiteral("Valor"))->type, ColType::Money);
}

TEST_F(FormPesquisaTest, TheReportLaysOutItsOwnColumnsUnderTheTitle)
{
    // The grid shows Nome alone, under a title the report does not use, so finding Valor and id in
    // the PDF proves that the report does not depend on the grid's columns.
    pesquisa->addGrid(grade, {{.campo = "Nome", .titulo = "Titular"}}, FormPesquisa::Ordenacao::Nenhuma);
    lista();
    const std::vector<FormPesquisa::ColunaRelatorio> colunas = {
        {.titulo = "Correntista", .campo = "Nome", .x = 0, .largura = 40},
        {.titulo = "Valor", .campo = "Valor", .x = 50, .largura = 30, .formato = "#,0.00;-#,0.00", .direita = true},
        {.titulo = "Código", .x = 90, .largura = 30, .calculo = [](const report::PrintContext& c) {
             // This column has no campo; its text is computed for each printed row from the
             // current record, giving n.1 for Ana and n.2 for Bia.
             return QStringLiteral("n.") + c.field(QStringLiteral("id")).asString();
         }},
    };
    auto r = pesquisa->novoRelatorio(QStringLiteral("Relação de Teste"),
                                     [](const report::PrintContext&) { return QStringLiteral("Lista de Teste"); },
                                     colunas);
    EXPECT_EQ(r->documentName(), QStringLiteral("Relação de Teste"));
    const QString pdf = env.path(QStringLiteral("r.pdf"));
    r->renderToPdf(pdf);
    const QString t = pdfText(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Lista de Teste"))) << t.toStdString();
    // the report's captions, not the grid's
    EXPECT_TRUE(t.contains(QStringLiteral("Correntista"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Titular")));
    EXPECT_TRUE(t.contains(QStringLiteral("1.200,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("n.2")));
    EXPECT_TRUE(t.contains(QStringLiteral("Página 1 de 1")));
}

} // namespace
