/*
 * Turns a report's bands of cells and the rows of a data source into pages on a paged device.
 * Report::render makes the rows, builds an Engine for the device and runs layout() before paint():
 * layout splits the rows into groups, measures the bands and records where they go, and paint
 * replays that record. The two are apart because the total of pages and the rows that fall on a
 * page are known only after layout. Cells get their text through a PrintContext, which carries the
 * current row, a range of rows and the page.
 */
#include "base/report/Report.h"

#include "base/Clock.h"
#include "base/DateCodec.h"
#include "base/Formats.h"
#include "base/db/Query.h"
#include "base/report/PdfInfo.h"
#include "base/report/ReportOutput.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace report {

namespace {
constexpr double GapMm = 0.5;   // below a band's content
}

// ---------------------------------------------------------------- bands

Cell& Band::add(Cell::Kind kind, double x, double width)
{
    cells_.emplace_back();
    Cell& c = cells_.back();
    c.kind_ = kind;
    c.x_ = x;
    c.width_ = width;
    return c;
}

Cell& Band::text(const QString& text, double x, double width)
{
    return add(Cell::Text, x, width).setText(text);
}

Cell& Band::field(const QString& name, double x, double width)
{
    Cell& c = add(Cell::FieldValue, x, width);
    c.name_ = name;
    return c;
}

Cell& Band::calc(TextFn fn, double x, double width)
{
    Cell& c = add(Cell::Calc, x, width);
    c.fn_ = std::move(fn);
    return c;
}

Cell& Band::sum(const QString& name, double x, double width)
{
    Cell& c = add(Cell::Sum, x, width);
    c.name_ = name;
    return c;
}

Cell& Band::count(double x, double width)
{
    return add(Cell::Count, x, width);
}

Cell& Band::pageOfPages(double x, double width)
{
    return add(Cell::PageOfPages, x, width);
}

Cell& Band::printDateTime(double x, double width)
{
    return add(Cell::PrintDateTime, x, width);
}

Cell& Band::line(double x, double width)
{
    return add(Cell::Line, x, width);
}

Cell& Band::box(double x, double width, double height)
{
    Cell& c = add(Cell::Box, x, width);
    c.height_ = height;
    return c;
}

// ---------------------------------------------------------------- engine

class Engine {
public:
    Engine(const Report& report, const DataRows& rows, QPaintDevice& device);

    void layout();
    void paint(QPainter& painter, QPagedPaintDevice& device, int fromPage, int toPage);
    int pageCount() const { return int(pageStart_.size()); }

    int column(const QString& name) const;
    Currency sum(int col, int first, int last) const;

private:
    // A visible cell made ready for one device: its column looked up, its font built, its
    // millimetres turned into device units. It points into the report's band, so the report must
    // stay alive and its bands unchanged while the engine is in use.
    struct CellRt {
        const Cell* cell;
        // -1 for the kinds that read no column.
        int col;
        QFont font;
        QFontMetricsF fm;
        double x, w, top, thickness;
        // measures of the texts this cell printed (its font and width are fixed):
        // names, dates and captions repeat from row to row
        mutable QHash<QString, double> advances = {};
        mutable QHash<QString, QStringList> wrapped = {};
        // the shaped glyphs of a line, ready to draw, with its ascent
        struct Shaped {
            QList<QGlyphRun> runs;
            double ascent = 0;
        };
        mutable QHash<QString, Shaped> shaped = {};
        double advance(const QString& text) const;
    };
    struct BandRt {
        const Band* band = nullptr;
        std::vector<CellRt> cells;
        double fixedH = 0;     // without the wrapping cells' growth
        double below = 0;      // room kept under a bottom line, so the next band's text does not touch it
        bool stretches = false;
        bool visible = false;
    };
    // A run of consecutive rows with the same key at one group level; first and last are both
    // included. The heights are filled in by layout() once all runs are known.
    struct Instance {
        int first, last;
        double headerH = 0, footerH = 0, totalH = 0;
    };
    // One band put on a page. first..last is the range its sums cover, row the one its fields read
    // (-1: none), and y is measured from the top of the page.
    struct Placed {
        const BandRt* band;
        int first, last, row;
        double y, h;
    };

    // An inch is 25.4 mm, so 6.35 mm at 300 dpi gives 75 units. The vertical resolution serves
    // both directions.
    double px(double mm) const { return mm * dpi_ / 25.4; }
    void prepare(BandRt& rt, const Band& band);
    PrintContext context(int first, int last, int row, int page = 1) const;
    QString textOf(const CellRt& c, const PrintContext& ctx) const;
    QString valueText(const CellRt& c, int row) const;
    QStringList wrapLines(const CellRt& c, const QString& text) const;
    void drawLine(QPainter& p, const CellRt& c, double x, double baseline, const QString& line) const;
    double heightOf(const BandRt& b, const PrintContext& ctx) const;
    void paintBand(QPainter& p, const BandRt& b, const PrintContext& ctx, double y, double h) const;
    bool sameKey(int level, const QVariant& a, const QVariant& b) const;
    QVariant keyOf(int level, int row) const;

    // pagination
    void newPage();
    void place(const BandRt& b, int first, int last, int row, double h, bool body = true);
    void emitLevel(int level, int first, int last);

    const Report& report_;
    const DataRows& rows_;
    QPaintDevice& device_;
    double dpi_;
    double pageW_, pageH_;
    QDateTime printTime_;

    BandRt title_, pageHeader_, detail_, summary_, pageFooter_;
    std::vector<BandRt> groupHeader_, groupFooter_;
    // The key column of each group, -1 when a function computes the key.
    std::vector<int> groupCol_;
    // The runs of each group level in row order, the outermost level at index 0.
    std::vector<std::vector<Instance>> levels_;
    // The next run to emit at each level. It only moves forward during a layout, so an inner level
    // goes on where the previous outer run left it.
    std::vector<size_t> cursor_;
    std::vector<double> detailH_;
    std::vector<double> detailPrefix_;

    std::vector<Placed> placed_;
    // Index in placed_ of the first band of each page; its size is the number of pages.
    std::vector<size_t> pageStart_;
    // First and last row placed on each page, -1 while there is none. The page header reads the
    // first and the page footer the last.
    std::vector<std::pair<int, int>> pageRows_;
    double y_ = 0, bottom_ = 0, bodyHeight_ = 0, pageHeaderH_ = 0, footerH_ = 0;
    // True once a body band stands on the current page. Without one no page break is made, or a
    // band taller than the page would ask for new pages without end.
    bool body_ = false;

    mutable QHash<QString, int> columns_;
    // Running totals by column, one entry more than there are rows, built when a column is first
    // summed.
    mutable std::unordered_map<int, std::vector<int64_t>> prefix_;
};

// The page size and resolution are read here, so the device must have its page layout set before.
// The time is taken once, so every page shows the same one. A visible cell or a group that names
// an unknown column throws already here.
Engine::Engine(const Report& report, const DataRows& rows, QPaintDevice& device)
    : report_(report), rows_(rows), device_(device), dpi_(device.logicalDpiY()),
      pageW_(device.width()), pageH_(device.height()), printTime_(Clock::now())
{
    prepare(title_, report.title_);
    prepare(pageHeader_, report.pageHeader_);
    prepare(detail_, report.detail_);
    prepare(summary_, report.summary_);
    prepare(pageFooter_, report.pageFooter_);
    groupHeader_.resize(report.groups_.size());
    groupFooter_.resize(report.groups_.size());
    for (size_t g = 0; g < report.groups_.size(); ++g) {
        const Group& grp = *report.groups_[g];
        prepare(groupHeader_[g], grp.header_);
        prepare(groupFooter_[g], grp.footer_);
        groupCol_.push_back(grp.key_ ? -1 : column(grp.field_));
    }
}

// Finds a column without regard to case in its own store. Only names that were found are kept; an
// unknown one throws.
int Engine::column(const QString& name) const
{
    const QString key = name.toLower();
    auto it = columns_.constFind(key);
    if (it != columns_.constEnd())
        return it.value();
    int c = rows_.columnIndex(name);
    if (c < 0)
        throw std::runtime_error(
            QStringLiteral("Campo '%1' não encontrado nos dados do relatório.").arg(name).toStdString());
    columns_.insert(key, c);
    return c;
}

// Sums the rows first..last, both included, as the difference of two running totals, so a group's
// total costs the same however long the group is. Rows of 10, 20 and 30 give the totals 0, 10, 30,
// 60, and rows 1 to 2 are 60 - 10 = 50. An empty range, such as 0..-1 when there are no rows, is
// zero. The totals are whole raw units, so no rounding builds up.
Currency Engine::sum(int col, int first, int last) const
{
    if (last < first)
        return Currency();
    auto it = prefix_.find(col);
    if (it == prefix_.end()) {
        std::vector<int64_t> p(size_t(rows_.rowCount()) + 1, 0);
        for (int r = 0; r < rows_.rowCount(); ++r)
            p[size_t(r) + 1] = p[size_t(r)] + Currency::fromVariant(rows_.value(r, col)).raw();
        it = prefix_.emplace(col, std::move(p)).first;
    }
    return Currency::fromRaw(it->second[size_t(last) + 1] - it->second[size_t(first)]);
}

// Resolves the settings of a band and its cells and works out the height the band has without
// wrapped text. Runs once per band, from the constructor.
void Engine::prepare(BandRt& rt, const Band& band)
{
    rt.band = &band;
    rt.visible = band.visible_;
    double content = 0;
    bool any = false;
    for (const Cell& c : band.cells_) {
        // A hidden cell adds no height, and its column name is not looked up.
        if (!c.visible_)
            continue;
        QFont f(c.family_.isEmpty() ? report_.family_ : c.family_);
        // The size comes from the cell, else from the band, else from the report; zero or less
        // means not set.
        double pts = c.points_ > 0 ? c.points_ : (band.points_ > 0 ? band.points_ : report_.points_);
        f.setPointSizeF(pts);
        // A negative value takes the band's setting, zero turns bold off for this cell, a positive
        // one turns it on. Italic follows the same rule.
        f.setBold(c.bold_ < 0 ? band.bold_ : c.bold_ > 0);
        f.setItalic(c.italic_ < 0 ? band.italic_ : c.italic_ > 0);
        // no ligatures: the PDF's text reads back letter by letter ("fi", not one glyph)
        f.setStyleStrategy(QFont::PreferNoShaping);
        int col = -1;
        if (c.kind_ == Cell::FieldValue || c.kind_ == Cell::Sum)
            col = column(c.name_);
        double x = px(c.x_);
        // A cell without a width reaches to the right edge of the page. One that starts beyond the
        // edge gets width 0, not a negative one.
        double w = c.width_ > 0 ? px(c.width_) : std::max(0.0, pageW_ - x);
        rt.cells.push_back({&c, col, f, QFontMetricsF(f, &device_), x, w, px(c.top_), px(c.thickness_)});
        // Refers into the vector that grows with the next cell, so it must not be kept beyond this
        // turn of the loop.
        const CellRt& cr = rt.cells.back();
        any = true;
        if (c.kind_ == Cell::Line) {
            // A line at the bottom is placed from the band's lower edge when painted, so it asks
            // only for its own thickness here and its top is not used.
            content = std::max(content, c.atBottom_ ? cr.thickness : cr.top + cr.thickness);
            if (c.atBottom_)
                rt.below = px(GapMm);
        }
        else if (c.kind_ == Cell::Box)
            content = std::max(content, cr.top + px(c.height_) + cr.thickness);
        else
            content = std::max(content, cr.top + cr.fm.height());
        // Only a band with a wrapping text needs measuring row by row; the others use fixedH for
        // all rows.
        if (c.wrap_ && c.kind_ != Cell::Line && c.kind_ != Cell::Box)
            rt.stretches = true;
    }
    // The set height is a minimum that the content can exceed. A band without visible cells keeps
    // exactly its set height, so with height 0 it takes no room and place() drops it.
    rt.fixedH = any ? std::max(px(band.height_), content + px(GapMm)) + rt.below : px(band.height_);
}

// Gathers what a cell may ask for. While layout() measures, the page is 1 and the page count is
// not final yet; both are right once paint() runs.
PrintContext Engine::context(int first, int last, int row, int page) const
{
    PrintContext ctx;
    ctx.rows_ = &rows_;
    ctx.engine_ = this;
    ctx.first_ = first;
    ctx.last_ = last;
    ctx.row_ = row;
    ctx.page_ = page;
    ctx.pageCount_ = pageCount();
    ctx.printTime_ = printTime_;
    return ctx;
}

// The text of a data column in one row, empty when there is no row or the value is null. A mask on
// the cell goes before the column's own display format.
QString Engine::valueText(const CellRt& c, int row) const
{
    if (row < 0)
        return QString();
    const QVariant v = rows_.value(row, c.col);
    if (!v.isValid() || v.isNull())
        return QString();
    const ColType type = rows_.type(c.col);
    const QString& mask = c.cell->mask_;
    switch (type) {
    case ColType::Money:
    case ColType::Float:
    case ColType::Integer: {
        // All three number types become a Currency, so the zero test and the mask work alike. An
        // integer is scaled straight to raw units, without passing through a floating-point value.
        Currency n = type == ColType::Integer ? Currency::fromRaw(v.toLongLong() * Currency::Scale)
                                              : Currency::fromVariant(v);
        if (c.cell->blankWhenZero_ && n.isZero())
            return QString();
        if (mask.isEmpty())
            return Formats::display(v, type, rows_.displayFormat(c.col));
        return Formats::reportFormat(mask, n);
    }
    case ColType::Date:
    case ColType::DateTime:
        if (!mask.isEmpty())
            return Formats::formatDateTime(mask, DateCodec::fromVariant(v));
        return Formats::display(v, type, rows_.displayFormat(c.col));
    default:
        return Formats::display(v, type, rows_.displayFormat(c.col));
    }
}

// Gives the text of a cell from the context alone. The same Sum cell therefore yields the group's
// total in a group footer, the grand total in the summary and a single row's value in the detail
// band, as each band is placed with its own range.
QString Engine::textOf(const CellRt& c, const PrintContext& ctx) const
{
    const Cell& cell = *c.cell;
    switch (cell.kind_) {
    case Cell::Text:
        return cell.text_;
    case Cell::FieldValue:
        return valueText(c, ctx.row_);
    case Cell::Calc:
        return cell.fn_ ? cell.fn_(ctx) : QString();
    case Cell::Sum: {
        Currency s = sum(c.col, ctx.first_, ctx.last_);
        if (cell.blankWhenZero_ && s.isZero())
            return QString();
        return Formats::reportFormat(cell.mask_.isEmpty() ? QStringLiteral("#,0.00") : cell.mask_, s);
    }
    case Cell::Count: {
        int n = ctx.count();
        if (cell.blankWhenZero_ && n == 0)
            return QString();
        return cell.mask_.isEmpty() ? QString::number(n) : Formats::reportFormat(cell.mask_, Currency(n));
    }
    case Cell::PageOfPages:
        return QStringLiteral("Página %1 de %2").arg(ctx.page_).arg(ctx.pageCount_);
    case Cell::PrintDateTime:
        return Formats::formatDateTime(cell.mask_.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : cell.mask_,
                                       ctx.printTime_);
    case Cell::Line:
    case Cell::Box:
        break;
    }
    return QString();
}

// enough for the repeated texts of a long report, little for the unique ones
constexpr qsizetype MeasuresKept = 4096;

// When the store is full, the texts already in it stay and new ones are measured each time.
double Engine::CellRt::advance(const QString& text) const
{
    auto it = advances.constFind(text);
    if (it != advances.constEnd())
        return it.value();
    const double a = fm.horizontalAdvance(text);
    if (advances.size() < MeasuresKept)
        advances.insert(text, a);
    return a;
}

// Splits a text into the lines it prints in the cell's width. heightOf() and paintBand() both call
// it, so the room reserved and the lines drawn agree. The result has at least one line, an empty
// one for an empty text.
QStringList Engine::wrapLines(const CellRt& c, const QString& text) const
{
    if (!text.contains('\n') && c.advance(text) <= c.w)
        return QStringList{text};
    // The store is keyed by the text as given, before its line ends are changed, so the lookup
    // needs no conversion.
    auto it = c.wrapped.constFind(text);
    if (it != c.wrapped.constEnd())
        return it.value();
    QStringList out;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& para : t.split('\n')) {
        // An empty paragraph is kept as a blank line: with room for each letter, "a", an empty
        // line and "b" give three lines.
        if (para.isEmpty() || c.advance(para) <= c.w) {
            out << para;
            continue;
        }
        QTextLayout layout(para, c.font, &device_);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opt);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line's start and length are read, since it decides
            // where the line breaks. Trimming drops the space left at a break, which would shift
            // right-aligned and centred lines.
            line.setLineWidth(c.w);
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    if (c.wrapped.size() < MeasuresKept)
        c.wrapped.insert(text, out);
    return out;
}

// The height of a band for a given context, 0 when hidden. A Calc function in a wrapping cell is
// called here and again when painting, so it should give the same text both times.
double Engine::heightOf(const BandRt& b, const PrintContext& ctx) const
{
    if (!b.visible)
        return 0;
    double h = b.fixedH;
    if (b.stretches) {
        for (const CellRt& c : b.cells) {
            if (!c.cell->wrap_ || c.cell->kind_ == Cell::Line || c.cell->kind_ == Cell::Box)
                continue;
            qsizetype lines = wrapLines(c, textOf(c, ctx)).size();
            // The tallest wrapping cell decides, but never below fixedH. With top 10, three lines
            // of 40, a gap of 6 and nothing below, the cell needs 10 + 120 + 6 = 136. An empty
            // text still counts as one line.
            h = std::max(h, c.top + double(std::max<qsizetype>(1, lines)) * c.fm.lineSpacing() + px(GapMm) + b.below);
        }
    }
    return h;
}

QVariant Engine::keyOf(int level, int row) const
{
    const Group& g = *report_.groups_[size_t(level)];
    // The key function sees a context whose range is this single row, as the groups are not known
    // yet.
    if (g.key_)
        return g.key_(context(row, row, row));
    return rows_.value(row, groupCol_[size_t(level)]);
}

// Tells whether two neighbouring rows belong to the same run. Computed keys are compared as
// variants, text exactly and with regard to case, other columns by their type. A null text equals
// an empty one.
bool Engine::sameKey(int level, const QVariant& a, const QVariant& b) const
{
    int col = groupCol_[size_t(level)];
    if (col < 0)
        return a == b;
    ColType t = rows_.type(col);
    if (t == ColType::String)
        return a.toString() == b.toString();
    return MemTable::compareValues(a, b, t) == 0;
}

void Engine::newPage()
{
    // Noted before anything is placed, so the title and page header belong to the page they open.
    // The test for the first page below relies on this entry being there already.
    pageStart_.push_back(placed_.size());
    pageRows_.push_back({-1, -1});
    y_ = 0;
    body_ = false;
    const int n = rows_.rowCount();
    if (pageStart_.size() == 1)
        place(title_, 0, n - 1, n > 0 ? 0 : -1, heightOf(title_, context(0, n - 1, n > 0 ? 0 : -1)));
    // Placed with row -1, as the page's first row is not known yet; paint() fills it in. It does
    // not count as body, so a page holding only its header still takes a band of any height.
    place(pageHeader_, 0, n - 1, -1, pageHeaderH_, false);
}

// Puts a band at the current height, on a new page first when it does not fit. A band of no height
// leaves no trace, not even its row in pageRows_.
void Engine::place(const BandRt& b, int first, int last, int row, double h, bool body)
{
    if (h <= 0)
        return;
    // A band taller than the page is placed on an empty page and runs over its end. The 0.01
    // absorbs rounding in the added heights, so a band that fits exactly does not move on.
    if (body && body_ && y_ + h > bottom_ + 0.01)
        newPage();
    // Keeps the band's address, so the group band vectors must not be resized after the
    // constructor.
    placed_.push_back({&b, first, last, row, y_, h});
    y_ += h;
    if (body)
        body_ = true;
    if (row >= 0) {
        auto& pr = pageRows_.back();
        if (pr.first < 0)
            pr.first = row;
        pr.second = row;
    }
}

// Places the runs of one level that start within first..last, each as header, inner levels,
// footer; past the last level it places the detail rows. Without groups it goes straight to the
// details.
void Engine::emitLevel(int level, int first, int last)
{
    if (level == int(levels_.size())) {
        for (int r = first; r <= last; ++r)
            place(detail_, r, r, r, detailH_[size_t(r)]);
        return;
    }
    const Group& g = *report_.groups_[size_t(level)];
    auto& insts = levels_[size_t(level)];
    size_t& i = cursor_[size_t(level)];
    while (i < insts.size() && insts[i].first <= last) {
        const Instance inst = insts[i++];
        const double firstDetail = detailH_.empty() ? 0 : detailH_[size_t(inst.first)];
        if (body_) {
            // A group kept together moves to a new page when it does not fit in the rest of this
            // one but would fit on a page of its own. With the bottom at 1000, y at 800 and a body
            // of 950, a group of 300 moves, while one of 960 starts here and is split.
            if (g.keepTogether_ && y_ + inst.totalH > bottom_ + 0.01 && inst.totalH <= bodyHeight_)
                newPage();
            else if (inst.headerH > 0 && y_ + inst.headerH + firstDetail > bottom_ + 0.01)
                newPage();   // a header never stays alone at the foot of a page
        }
        // The header reads the group's first row and the footer its last, while the sums of both
        // cover the whole group.
        place(groupHeader_[size_t(level)], inst.first, inst.last, inst.first, inst.headerH);
        emitLevel(level + 1, inst.first, inst.last);
        place(groupFooter_[size_t(level)], inst.first, inst.last, inst.last, inst.footerH);
    }
}

// The steps depend on one another: runs, detail heights, group heights from the inside out, then
// the page's limits, and the bands are placed last.
void Engine::layout()
{
    const int n = rows_.rowCount();
    const int G = int(report_.groups_.size());

    // group instances: an inner group breaks whenever an outer one does
    levels_.assign(size_t(G), {});
    std::vector<QVariant> prev(static_cast<size_t>(G));
    for (int r = 0; r < n; ++r) {
        // Once set by an outer level it stays set for the inner ones of the same row. With keys
        // (A, 1) then (B, 1), the change to B opens a new inner run too, although the 1 is the
        // same.
        bool brk = r == 0;
        for (int g = 0; g < G; ++g) {
            QVariant k = keyOf(g, r);
            if (!brk && !sameKey(g, k, prev[size_t(g)]))
                brk = true;
            if (brk) {
                if (!levels_[size_t(g)].empty())
                    levels_[size_t(g)].back().last = r - 1;
                // The last row is still open; it is set when the next run starts, or after the
                // loop for the final one.
                levels_[size_t(g)].push_back({r, -1});
            }
            prev[size_t(g)] = std::move(k);
        }
    }
    for (auto& lv : levels_)
        if (!lv.empty())
            lv.back().last = n - 1;

    // heights
    detailH_.assign(size_t(n), 0);
    // Entry r is the height of all detail rows before r, so the details of a run are one
    // subtraction.
    detailPrefix_.assign(size_t(n) + 1, 0);
    for (int r = 0; r < n; ++r) {
        detailH_[size_t(r)] = detail_.stretches ? heightOf(detail_, context(r, r, r)) : (detail_.visible ? detail_.fixedH : 0);
        detailPrefix_[size_t(r) + 1] = detailPrefix_[size_t(r)] + detailH_[size_t(r)];
    }
    // Inner levels come first, since an outer run adds up the totals of the runs inside it.
    for (int g = G - 1; g >= 0; --g) {
        size_t child = 0;
        for (Instance& inst : levels_[size_t(g)]) {
            inst.headerH = heightOf(groupHeader_[size_t(g)], context(inst.first, inst.last, inst.first));
            inst.footerH = heightOf(groupFooter_[size_t(g)], context(inst.first, inst.last, inst.last));
            double inner = 0;
            if (g == G - 1) {
                inner = detailPrefix_[size_t(inst.last) + 1] - detailPrefix_[size_t(inst.first)];
            } else {
                const auto& kids = levels_[size_t(g) + 1];
                // Inner runs never cross an outer break, so one pass with a running index shares
                // them out.
                while (child < kids.size() && kids[child].first <= inst.last)
                    inner += kids[child++].totalH;
            }
            inst.totalH = inst.headerH + inner + inst.footerH;
        }
    }

    // The footer's height is measured once, with the last row, and reserved on each page. The
    // header is measured without a row, so its column fields count as empty there.
    footerH_ = heightOf(pageFooter_, context(0, n - 1, n - 1));
    pageHeaderH_ = heightOf(pageHeader_, context(0, n - 1, -1));
    // These limits and pageHeaderH_ must be set before newPage(), which places the header and
    // starts the page breaks.
    bottom_ = pageH_ - footerH_;
    bodyHeight_ = bottom_ - pageHeaderH_;

    placed_.clear();
    pageStart_.clear();
    pageRows_.clear();
    cursor_.assign(size_t(G), 0);
    newPage();
    emitLevel(0, 0, n - 1);
    // Covers all rows and may open a last page of its own when it does not fit.
    place(summary_, 0, n - 1, n - 1, heightOf(summary_, context(0, n - 1, n - 1)));
}

// Draws the cells of one band at the place layout() gave it; h matters only for the lines that
// hang from the bottom.
void Engine::paintBand(QPainter& p, const BandRt& b, const PrintContext& ctx, double y, double h) const
{
    for (const CellRt& c : b.cells) {
        const Cell& cell = *c.cell;
        if (cell.kind_ == Cell::Line) {
            QPen pen(cell.color_);
            pen.setWidthF(c.thickness);
            if (cell.dotted_)
                pen.setStyle(Qt::DotLine);
            p.setPen(pen);
            // A pen draws centred on its path, so the path is moved by half the thickness to keep
            // the line within its room. With y 100, top 10 and thickness 4 it runs at 112 and
            // covers 110 to 114.
            double ly = cell.atBottom_ ? y + h - b.below - c.thickness / 2 : y + c.top + c.thickness / 2;
            p.drawLine(QPointF(c.x, ly), QPointF(c.x + c.w, ly));
            continue;
        }
        if (cell.kind_ == Cell::Box) {
            QPen pen(cell.color_);
            pen.setWidthF(c.thickness);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const double t = c.thickness / 2;
            // The outer width is exactly the cell's, while the outer height is the set height plus
            // one thickness, the same sum prepare() reserves.
            p.drawRect(QRectF(c.x + t, y + c.top + t, c.w - c.thickness, px(cell.height_)));
            continue;
        }
        QString text = textOf(c, ctx);
        if (text.isEmpty())
            continue;
        p.setFont(c.font);
        p.setPen(cell.color_);
        QStringList lines = cell.wrap_ ? wrapLines(c, text) : QStringList{text};
        double baseline = y + c.top + c.fm.ascent();
        for (QString line : lines) {
            // A cell that does not wrap prints its text only up to the first line break.
            if (!cell.wrap_ && line.contains('\n'))
                line = line.left(line.indexOf('\n'));
            double adv = c.advance(line);
            double x = c.x;
            if (adv > c.w && cell.align_ == Align::Left) {
                // a text that does not fit is cut at the cell's edge
                qsizetype lo = 0, hi = line.size();
                // Looks for the longest start of the text that fits. The middle is rounded up, or
                // the search would stand still when hi is lo + 1. Ten letters of 12 in a width of
                // 50: 5 is too long, then 2, 3 and 4 fit, and 4 remain. The trial pieces are
                // measured directly, so they do not fill the store of widths.
                while (lo < hi) {
                    qsizetype mid = (lo + hi + 1) / 2;
                    if (c.fm.horizontalAdvance(line.left(mid)) <= c.w)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                line.truncate(lo);
            } else if (cell.align_ == Align::Right) {
                // The width is not cut here: a text that is too long keeps its end at the right
                // edge and starts left of the cell.
                x = c.x + c.w - adv;
            } else if (cell.align_ == Align::Center) {
                x = c.x + (c.w - adv) / 2;
            }
            drawLine(p, c, x, baseline, line);
            baseline += c.fm.lineSpacing();
        }
    }
}

// A repeated text is shaped once per cell, then drawn from its glyphs.
void Engine::drawLine(QPainter& p, const CellRt& c, double x, double baseline, const QString& line) const
{
    auto it = c.shaped.constFind(line);
    if (it == c.shaped.constEnd()) {
        // With the store full, further texts are drawn directly, which bounds the memory of a long
        // report.
        if (c.shaped.size() >= MeasuresKept) {
            p.drawText(QPointF(x, baseline), line);
            return;
        }
        CellRt::Shaped sh;
        QTextLayout layout(line, c.font, &device_);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        layout.endLayout();
        if (l.isValid()) {
            sh.runs = layout.glyphRuns();
            sh.ascent = l.ascent();
        }
        it = c.shaped.insert(line, sh);
    }
    // No glyphs came out of the shaping, so the painter draws the text itself.
    if (it->runs.isEmpty()) {
        p.drawText(QPointF(x, baseline), line);
        return;
    }
    // Glyph positions count from the top of the laid-out line, not from its baseline, hence the
    // ascent is taken off.
    for (const QGlyphRun& run : it->runs)
        p.drawGlyphRun(QPointF(x, baseline - it->ascent), run);
}

// Draws the pages from..to, counted from 1; zero or less leaves that end open. An end beyond the
// last page is cut back, and a start beyond it draws nothing. Needs a finished layout().
void Engine::paint(QPainter& p, QPagedPaintDevice& device, int fromPage, int toPage)
{
    const int pages = pageCount();
    const int n = rows_.rowCount();
    int from = fromPage > 0 ? fromPage : 1;
    int to = toPage > 0 ? std::min(toPage, pages) : pages;
    bool first = true;
    for (int pg = from; pg <= to; ++pg) {
        // The device starts on a page of its own, so a new one is asked for only between pages;
        // otherwise the output would begin with a blank one.
        if (!first)
            device.newPage();
        first = false;
        size_t begin = pageStart_[size_t(pg - 1)];
        size_t end = size_t(pg) < pageStart_.size() ? pageStart_[size_t(pg)] : placed_.size();
        for (size_t i = begin; i < end; ++i) {
            const Placed& pl = placed_[i];
            int row = pl.row;
            if (pl.band == &pageHeader_)
                row = pageRows_[size_t(pg - 1)].first;
            paintBand(p, *pl.band, context(pl.first, pl.last, row, pg), pl.y, pl.h);
        }
        // The footer is not among the placed bands: it goes to the foot of each page and reads the
        // last row placed there, so its fields are empty on a page without rows.
        if (footerH_ > 0)
            paintBand(p, pageFooter_, context(0, n - 1, pageRows_[size_t(pg - 1)].second, pg), bottom_, footerH_);
    }
}

// ---------------------------------------------------------------- context

QVariant PrintContext::value(const QString& name) const
{
    // Without a row the name is not looked up, so an unknown column gives an empty value here,
    // where field() throws.
    if (row_ < 0)
        return QVariant();
    return rows_->value(row_, engine_->column(name));
}

Field PrintContext::field(const QString& name) const
{
    int col = engine_->column(name);
    if (row_ < 0)
        return Field(rows_->name(col), QVariant());
    return rows_->field(row_, col);
}

Currency PrintContext::sum(const QString& name) const
{
    return engine_->sum(engine_->column(name), first_, last_);
}

// ---------------------------------------------------------------- report

Report::Report()
    : layout_(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
              QPageLayout::Millimeter)
{
}

Report::~Report() = default;

// Keeps a reference, so the query must outlive every render. The rows are wrapped anew for each
// one.
void Report::setData(Query& query)
{
    source_ = [&query] { return std::unique_ptr<DataRows>(new QueryRows(query)); };
}

void Report::setData(MemTable& table)
{
    source_ = [&table] { return std::unique_ptr<DataRows>(new MemTableRows(table)); };
}

// The function is called once per render and must return an object, as the result is used without
// a test. An empty function means a report without data.
void Report::setData(std::function<std::unique_ptr<DataRows>()> source)
{
    source_ = std::move(source);
}

void Report::setOrientation(QPageLayout::Orientation orientation)
{
    layout_.setOrientation(orientation);
}

void Report::setMargins(double mm)
{
    setMargins(mm, mm, mm, mm);
}

void Report::setMargins(double left, double top, double right, double bottom)
{
    layout_.setMargins(QMarginsF(left, top, right, bottom));
}

void Report::setFont(const QString& family, double points)
{
    family_ = family;
    points_ = points;
}

// Groups nest in the order they are added, the first one outermost. Each is held by pointer, so
// the returned reference stays valid when more are added.
Group& Report::addGroup(const QString& fieldName)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->field_ = fieldName;
    return *groups_.back();
}

Group& Report::addGroup(KeyFn key)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->key_ = std::move(key);
    return *groups_.back();
}

void Report::print()
{
    if (settings_.preview)
        output().preview(*this);
    else
        output().print(*this);
}

namespace {

// No data set: the bands print once, without rows.
class NoRows : public DataRows {
public:
    int columnCount() const override { return 0; }
    QString name(int) const override { return QString(); }
    QString label(int) const override { return QString(); }
    ColType type(int) const override { return ColType::String; }
    QString displayFormat(int) const override { return QString(); }
    int rowCount() const override { return 0; }
    QVariant value(int, int) const override { return QVariant(); }
    void moveAfterLast() override {}
};

} // namespace

// Lays out the whole report even when only some pages are wanted, so the page numbers and the
// stored page count are those of the full report. The report's own page layout is not applied
// here; the device must come with its layout set. Layout runs before the painter starts, so a
// missing column throws before anything is drawn.
void Report::render(QPagedPaintDevice& device, int fromPage, int toPage)
{
    std::unique_ptr<DataRows> rows = source_ ? source_() : std::make_unique<NoRows>();
    Engine engine(*this, *rows, device);
    engine.layout();
    pageCount_ = engine.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório.");
    painter.setRenderHint(QPainter::TextAntialiasing);
    engine.paint(painter, device, fromPage, toPage);
    painter.end();
}

void Report::render(QPrinter& printer)
{
    // Two zeros stand for all pages.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    render(static_cast<QPagedPaintDevice&>(printer), from, to);
}

void Report::renderToPdf(const QString& path)
{
    const QString title = settings_.pdf.title.isEmpty() ? settings_.documentName : settings_.pdf.title;
    {
        // Tries the path first, so one that cannot be written is reported before the layout work.
        // Opening it empties an existing file, and the block closes it before the writer opens it.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
    }
    {
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setCreator(settings_.pdf.creator);
        // Must come before render(), as the engine reads the page size when it is built.
        writer.setPageLayout(layout_);
        render(writer);
    }
    // The writer has gone out of scope by now, so the PDF is complete on disk; the update appended
    // next needs a finished file.
    PdfInfo info;
    info.title = title;
    info.author = settings_.pdf.author;
    info.subject = settings_.pdf.subject;
    info.creator = settings_.pdf.creator;
    if (!writePdfInfo(path, info))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path).toStdString());
}

} // namespace report
