#pragma once
// A banded report over the rows of a Query or a MemTable, painted with
// QPainter onto a preview, a printer or a PDF file.
//
// Bands, top to bottom: the title (first page), the page header (every page),
// for each group (outer to inner) its header, the detail (once per row), each
// group's footer, the summary (after the last row) and the page footer (foot
// of every page). Positions and sizes are in millimetres, fonts in points.
//
//     report::Report r;
//     r.setDocumentName("Relatório de Cheques");
//     r.setData(DM->QrRelCheque);
//     r.title().text("Relatório de Cheques", 0).bold().size(14);
//     auto& mes = r.addGroup("Mes").keepTogether();
//     mes.header().field("Vencimento", 0, 60).format("mmmm - yyyy").bold();
//     mes.footer().text("Total em Cheques do Mês:", 100, 45);
//     mes.footer().sum("Valor", 150, 30).format("$#,0.00;-$#,0.00").right();
//     r.detail().field("Cheque", 0, 20);
//     r.detail().field("Valor", 150, 30).format("#,0.00;(#,0.00)").right();
//     r.summary().count(150, 30).format("#,0");
//     r.pageFooter().printDateTime(0, 50);
//     r.pageFooter().pageOfPages(150, 40).right();
//     r.print();

#include "base/Currency.h"
#include "base/db/DataRows.h"

#include <QColor>
#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

class MemTable;
class QPagedPaintDevice;
class QPrinter;
class Query;

namespace report {

class Engine;

// What a cell's callback (and a group's key) sees when its band prints.
class PrintContext {
public:
    const DataRows& data() const { return *rows_; }
    int row() const { return row_; }                  // the band's current row, -1 with no rows
    QVariant value(const QString& name) const;        // of the current row
    Field field(const QString& name) const;           // of the current row
    // over the band's rows: the group's in a group band, all rows elsewhere
    Currency sum(const QString& name) const;
    int count() const { return last_ < first_ ? 0 : last_ - first_ + 1; }
    int page() const { return page_; }                // 1-based
    int pageCount() const { return pageCount_; }      // 0 until the pages are counted
    QDateTime printTime() const { return printTime_; }

private:
    friend class Engine;
    const DataRows* rows_ = nullptr;
    const Engine* engine_ = nullptr;
    int row_ = -1, first_ = 0, last_ = -1;
    int page_ = 1, pageCount_ = 0;
    QDateTime printTime_;
};

using TextFn = std::function<QString(const PrintContext&)>;
using KeyFn = std::function<QVariant(const PrintContext&)>;

enum class Align { Left, Center, Right };

class Cell {
public:
    enum Kind { Text, FieldValue, Calc, Sum, Count, PageOfPages, PrintDateTime, Line, Box };

    Cell& setText(const QString& text) { text_ = text; return *this; }   // a text cell's text
    Cell& format(const QString& mask) { mask_ = mask; return *this; }    // pt-BR display mask
    Cell& left() { align_ = Align::Left; return *this; }
    Cell& center() { align_ = Align::Center; return *this; }
    Cell& right() { align_ = Align::Right; return *this; }
    Cell& bold(bool on = true) { bold_ = on; return *this; }
    Cell& italic(bool on = true) { italic_ = on; return *this; }
    Cell& size(double points) { points_ = points; return *this; }
    Cell& font(const QString& family) { family_ = family; return *this; }
    Cell& wrap(bool on = true) { wrap_ = on; return *this; }   // long texts wrap; the band grows
    Cell& top(double mm) { top_ = mm; return *this; }
    Cell& blankWhenZero(bool on = true) { blankWhenZero_ = on; return *this; }
    Cell& setVisible(bool on) { visible_ = on; return *this; }
    // lines and boxes
    Cell& atBottom(bool on = true) { atBottom_ = on; return *this; }   // on the band's lower edge
    Cell& thickness(double mm) { thickness_ = mm; return *this; }
    Cell& dotted(bool on = true) { dotted_ = on; return *this; }
    Cell& color(const QColor& c) { color_ = c; return *this; }

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }
    const QString& fieldName() const { return name_; }
    const QString& mask() const { return mask_; }
    bool isVisible() const { return visible_; }

private:
    friend class Band;
    friend class Engine;
    Kind kind_ = Text;
    QString text_, name_, mask_, family_;
    TextFn fn_;
    double x_ = 0, width_ = 0, top_ = 0, height_ = 0;
    double points_ = 0;   // 0: the band's or the report's size
    int bold_ = -1, italic_ = -1;   // -1: the band's
    Align align_ = Align::Left;
    bool wrap_ = false, blankWhenZero_ = false, visible_ = true;
    bool atBottom_ = false, dotted_ = false;
    double thickness_ = 0.2;
    QColor color_ = Qt::black;
};

class Band {
public:
    // width 0 reaches the right margin
    Cell& text(const QString& text, double x, double width = 0);
    Cell& field(const QString& name, double x, double width);
    Cell& calc(TextFn fn, double x, double width);
    Cell& sum(const QString& name, double x, double width);   // "#,0.00" unless formatted
    Cell& count(double x, double width);
    Cell& pageOfPages(double x, double width);      // "Página 1 de 3"
    Cell& printDateTime(double x, double width);    // "21/12/2026 10:30:00"
    Cell& line(double x = 0, double width = 0);
    // the outline of a rectangle, from top() down height mm (a text cell may sit in it)
    Cell& box(double x, double width, double height);

    Band& setHeight(double mm) { height_ = mm; return *this; }   // the least height
    Band& setVisible(bool on) { visible_ = on; return *this; }
    bool isVisible() const { return visible_; }
    // defaults for the band's cells
    Band& bold(bool on = true) { bold_ = on; return *this; }
    Band& italic(bool on = true) { italic_ = on; return *this; }
    Band& fontSize(double points) { points_ = points; return *this; }

    const std::deque<Cell>& cells() const { return cells_; }

private:
    friend class Engine;
    Cell& add(Cell::Kind kind, double x, double width);
    std::deque<Cell> cells_;
    double height_ = 0;
    bool visible_ = true;
    bool bold_ = false, italic_ = false;
    double points_ = 0;
};

class Group {
public:
    Band& header() { return header_; }
    Band& footer() { return footer_; }
    // a group that does not fit in what is left of the page starts on the next one
    Group& keepTogether(bool on = true) { keepTogether_ = on; return *this; }
    bool keepsTogether() const { return keepTogether_; }

private:
    friend class Report;
    friend class Engine;
    QString field_;
    KeyFn key_;
    Band header_, footer_;
    bool keepTogether_ = false;
};

struct EmailSettings {
    bool enabled = false;   // the preview offers sending the report by e-mail
    QString subject;
    QString fileName;       // of the attached PDF, without ".pdf"; the document name when empty
    QString body;
};

struct PdfSettings {
    QString title;     // the document name when empty
    QString author;
    QString subject;
    QString creator = QStringLiteral("Cheque VELT");
    bool openAfter = false;   // open a PDF printed to a file
};

struct OutputSettings {
    QString documentName = QStringLiteral("Relatório");   // the print job's name
    bool preview = true;            // print() shows the preview first
    bool allowPrintToFile = true;
    bool savePrinterSetup = false;  // keep the printer the user chooses for this document
    EmailSettings email;
    PdfSettings pdf;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The rows are read when the report prints; the data set must outlive the report.
    void setData(Query& query);
    void setData(MemTable& table);
    void setData(std::function<std::unique_ptr<DataRows>()> source);

    // page: A4, portrait, margins 6.35 mm unless changed
    void setOrientation(QPageLayout::Orientation orientation);
    void setMargins(double mm);
    void setMargins(double left, double top, double right, double bottom);
    QPageLayout pageLayout() const { return layout_; }
    // the font of every cell that names none
    void setFont(const QString& family, double points);

    Band& title() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    // groups, outer first; a group breaks when its field's value (or its key) changes
    Group& addGroup(const QString& fieldName);
    Group& addGroup(KeyFn key);
    int groupCount() const { return int(groups_.size()); }
    Group& group(int i) { return *groups_[size_t(i)]; }

    OutputSettings& settings() { return settings_; }
    const OutputSettings& settings() const { return settings_; }
    QString documentName() const { return settings_.documentName; }
    void setDocumentName(const QString& name) { settings_.documentName = name; }

    // The preview (or, without it, the print dialog and the printer), through
    // the output service that tests replace.
    void print();
    // Writes the report into a PDF file; throws std::runtime_error.
    void renderToPdf(const QString& path);
    // Paints the pages (1-based, inclusive; 0 for all) onto a paged device
    // whose page layout is already set.
    void render(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);
    // Paints onto a printer, in the range the user chose.
    void render(QPrinter& printer);
    int pageCount() const { return pageCount_; }   // of the last rendering

private:
    friend class Engine;
    std::function<std::unique_ptr<DataRows>()> source_;
    QPageLayout layout_;
    QString family_ = QStringLiteral("DejaVu Sans");
    double points_ = 9;
    Band title_, pageHeader_, detail_, summary_, pageFooter_;
    std::deque<std::unique_ptr<Group>> groups_;
    OutputSettings settings_;
    int pageCount_ = 0;
};

} // namespace report
