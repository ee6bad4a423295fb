// Every registered form at its own size: no label, button, column title or
// masked box shows its text cut, and a total box of an amount shows the largest one whole.

#include "BancoAtualizado.h"
#include "ScriptedForms.h"
#include "TestEnv.h"
#include "base/Clock.h"
#include "base/ui/CaixaTotal.h"
#include "base/ui/FormRegistry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Returns the text as it is drawn, without its shortcut marks. The doubled ampersand is parked as
// \x01 before the single ones are removed, otherwise it would vanish with them: "P&&D &Novo"
// becomes "P&D Novo".
QString semAtalho(QString t)
{
    // QString has no lookahead here, so the order of these three steps matters: park, remove, put
    // back.
    t.replace(QLatin1String("&&"), QLatin1String("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

// A widget without an object name is reported by its class name, so that a failure line still
// points at something.
QString nome(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// a visible widget whose text needs more room than it has
QStringList cortes(QWidget* form)
{
    // Hidden widgets are passed over, so the texts of a tab page that is not current are not
    // measured. The caller has to turn to the page and call again.
    QStringList out;
    for (QLabel* l : form->findChildren<QLabel*>()) {
        // A label that wraps, holds rich text or shows a picture has no fixed plain line to
        // measure, so it is left out.
        if (!l->isVisible() || l->text().trimmed().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(l->text()) || !l->pixmap().isNull())
            continue;
        const QFontMetrics fm(l->font());
        const QRect r = l->contentsRect();
        const QStringList linhas = semAtalho(l->text()).split(QLatin1Char('\n'));
        int largura = 0;
        for (QString t : linhas) {
            while (t.endsWith(QLatin1Char(' ')))   // a trailing blank shows nothing
                t.chop(1);
            // The widest line decides. The label's margin counts on both sides because
            // contentsRect() does not take it off.
            largura = qMax(largura, fm.horizontalAdvance(t) + 2 * qMax(0, l->margin()));
        }
        // The first line takes the full font height and each further one a line spacing: with 16
        // and 18 pixels, three lines need 16 + 2 * 18 = 52.
        const int altura = fm.height() + (int(linhas.size()) - 1) * fm.lineSpacing();
        // Width is compared strictly, while the height may pass by two pixels before it counts as
        // a cut.
        if (largura > r.width() || altura > r.height() + 2)
            out << QStringLiteral("%1 \"%2\" (%3 de %4)").arg(nome(l), l->text()).arg(largura).arg(r.width());
    }
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        // The buttons inside a tab bar belong to Qt's own strip, not to the form.
        if (!b->isVisible() || b->text().trimmed().isEmpty() || b->parentWidget()->inherits("QTabBar"))
            continue;
        const QFontMetrics fm(b->font());
        int preciso = fm.horizontalAdvance(semAtalho(b->text()));
        // A check box or radio button spends part of its width on the indicator, and 4 pixels are
        // added for the gap before the text.
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            preciso += b->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
        else
            preciso += 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin) / 2;
        if (!b->icon().isNull())
            preciso += b->iconSize().width() + 4;
        if (preciso > b->width())
            out << QStringLiteral("%1 \"%2\" (%3 de %4)").arg(nome(b), b->text()).arg(preciso).arg(b->width());
    }
    for (QGroupBox* g : form->findChildren<QGroupBox*>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        // The 8 pixels are an allowance for the frame around the title.
        const int preciso = QFontMetrics(g->font()).horizontalAdvance(semAtalho(g->title())) + 8;
        if (preciso > g->width())
            out << QStringLiteral("%1 \"%2\"").arg(nome(g), g->title());
    }
    for (QTableView* t : form->findChildren<QTableView*>()) {
        if (!t->isVisible() || !t->model())
            continue;
        QHeaderView* h = t->horizontalHeader();
        // The header leaves this margin on both sides of a title, so a 30 pixel title with a
        // margin of 4 needs a column of 38.
        const int margem = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const QFontMetrics fm(h->font());
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            // A hidden or zero-width column shows no title, so there is nothing to cut.
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const QString titulo = t->model()->headerData(c, Qt::Horizontal).toString();
            const int preciso = fm.horizontalAdvance(titulo) + 2 * margem;
            if (!titulo.isEmpty() && preciso > h->sectionSize(c))
                out << QStringLiteral("%1 coluna \"%2\" (%3 de %4)")
                           .arg(nome(t), titulo)
                           .arg(preciso)
                           .arg(h->sectionSize(c));
        }
    }
    // a masked box shows every character of its mask
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || e->inputMask().isEmpty())
            continue;
        // The style is asked where the text goes, as frame and padding take part of the box.
        // initFrom() fills in the general state but not the line width, which is set by hand.
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect texto = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
        // Positions not typed show as blanks, which can be narrower than digits. An empty date "
        // /  /    " is therefore measured as "00/00/0000".
        QString amostra = e->displayText();
        amostra.replace(QLatin1Char(' '), QLatin1Char('0'));
        const int preciso = QFontMetrics(e->font()).horizontalAdvance(amostra) + 4;   // the widget's own margin
        if (preciso > texto.width())
            out << QStringLiteral("%1 máscara \"%2\" (%3 de %4, caixa %5)").arg(nome(e), e->inputMask()).arg(preciso).arg(texto.width()).arg(e->width());
    }
    // a total box of an amount filled with the largest one
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        // An edit without this property gives an invalid variant, which reads as false, so
        // ordinary edits are skipped.
        if (!e->isVisible() || !e->property("caixaValor").toBool())
            continue;
        // The text is put back after measuring, because the same box is measured again for each
        // tab page.
        const QString antes = e->text();
        e->setText(CaixaTotal::maiorValor());
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QRect texto = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e);
        const int preciso = QFontMetrics(e->font()).horizontalAdvance(e->displayText()) + 4;   // the widget's own margin
        if (preciso > texto.width())
            out << QStringLiteral("%1 total \"%2\" (%3 de %4, caixa %5)").arg(nome(e), e->text()).arg(preciso).arg(texto.width()).arg(e->width());
        // Must follow the message above, which quotes the text that did not fit.
        e->setText(antes);
    }
    return out;
}

// Prepares the database and the settings before a form is created, so that optional pages and
// columns are there to be measured.
class FormasInteiras : public ::testing::Test {
protected:
    void SetUp() override
    {
        usaBancoAtualizado(env);
        env.createDm();
        // the pages and columns that show only with the interest charge on
        env.exec(QStringLiteral("UPDATE Config SET UsarCobranca = 1, UsarLimite = 1"));
        // The UPDATE went straight to the table, so the settings query has to read its row again.
        env.dm().QrConfig.refresh();
        // the issued-cheque form asks for an account until one exists
        env.exec(QStringLiteral("INSERT INTO CONTA (COD_CON, NOMEC_CON, NOMEBAN_CON, AGENCIA_CON, CONTA_CON) "
                                "VALUES (1, 'Correntista', 'Banco', '0001', '12345-6')"));
    }
    // Declared before env, so the clock is fixed before the environment is built and released
    // after it is gone. Forms that show the date then show the same text on each run.
    ScopedClock relogio{QDate(2024, 3, 15), QTime(10, 30)};
    TestEnv env;
    ScriptedForms forms;
};

} // namespace

// Opens the registered forms one after the other, measures each as it opens and again on its tab
// pages, and gathers the cuts of all of them into a single failure.
TEST_F(FormasInteiras, EveryRegisteredFormShowsItsTextsWholeAtItsOwnSize)
{
    QStringList cortados;
    const QStringList classes = Forms::registeredClasses();
    // With an empty registry the loop would check nothing and the test would pass.
    ASSERT_FALSE(classes.isEmpty());
    for (const QString& classe : classes) {
        Form* f = Forms::get(classe);
        ASSERT_NE(f, nullptr) << classe.toStdString();
        // The form counts as visible and gets its layout, but no window appears. It must be set
        // before show().
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->show();
        // Pending layout and resize events have to run first, or the sizes measured would not be
        // final.
        QCoreApplication::processEvents();
        QStringList deste = cortes(f);
        // every page of every tab strip in turn
        for (QTabWidget* t : f->findChildren<QTabWidget*>()) {
            const int antes = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i))
                    continue;
                // Makes the children of this page visible, which cortes() needs in order to see
                // them.
                t->setCurrentIndex(i);
                QCoreApplication::processEvents();
                deste << cortes(f);
            }
            t->setCurrentIndex(antes);
        }
        // Widgets outside the tab strip are measured again with every page, so their lines would
        // repeat.
        deste.removeDuplicates();
        for (const QString& c : deste)
            cortados << classe + QStringLiteral(": ") + c;
        f->hide();
    }
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
}
