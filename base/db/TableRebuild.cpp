/*
 * Rewrites the stored CREATE TABLE text of a SQLite table and puts a copy built from it in the
 * table's place. alter() and alterInTransaction() both start in plan(), which reads the stored
 * text and passes it through rewrite(); when nothing differs they stop there. Otherwise rebuild()
 * creates a temporary table, copies the rows, drops the old table, renames the copy and restores
 * indexes, triggers and the autoincrement counter. alter() owns the transaction and the foreign
 * key switch, while alterInTransaction() demands both from its caller. The text is split by a
 * small scanner that steps over quotes and comments.
 */
#include "base/db/TableRebuild.h"

#include "base/db/Connection.h"
#include "base/db/DbError.h"
#include "base/db/Query.h"

#include <QSet>
#include <vector>

namespace TableRebuild {

namespace {

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Index just past a quoted name or literal starting at i (its opening character).
int skipQuoted(const QString& s, int i)
{
    QChar open = s[i];
    QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    int j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            // In 'it''s' the doubled quote belongs to the text, so the scan jumps over both
            // characters. Brackets have no such escape: the first ] ends the name.
            if (close != QLatin1Char(']') && j + 1 < s.size() && s[j + 1] == close) {
                j += 2;   // doubled quote
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    throw DbError(QStringLiteral("Texto da tabela mal formado."));
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`');
}

// Index just past a comment starting at i, or i when there is none.
int skipComment(const QString& s, int i)
{
    // A line comment ends after its newline. One that is not closed, of either kind, runs to the
    // end of the text, as SQLite reads it.
    if (s.mid(i, 2) == QLatin1String("--")) {
        int j = s.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? int(s.size()) : j + 1;
    }
    if (s.mid(i, 2) == QLatin1String("/*")) {
        int j = s.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? int(s.size()) : j + 2;
    }
    return i;
}

struct Parsed {
    QString head;             // "CREATE TABLE name"
    QStringList items;        // column definitions and table constraints, in order
    QString tail;             // what follows the closing parenthesis (WITHOUT ROWID, STRICT)
};

// Cuts the text at the outer parentheses and at the commas directly inside them. For "(a
// DECIMAL(10,2), b TEXT)" the comma between 10 and 2 is met at depth 1 and stays, so the items are
// "a DECIMAL(10,2)" and "b TEXT". Throws DbError when either outer parenthesis is missing.
Parsed parse(const QString& sql)
{
    Parsed p;
    int open = -1;
    for (int i = 0; i < sql.size();) {
        int c = skipComment(sql, i);
        if (c != i) { i = c; continue; }
        // A parenthesis inside a quoted table name must not be taken for the start of the column
        // list.
        if (isQuote(sql[i])) { i = skipQuoted(sql, i); continue; }
        if (sql[i] == QLatin1Char('(')) { open = i; break; }
        ++i;
    }
    if (open < 0)
        throw DbError(QStringLiteral("Texto da tabela mal formado."));
    p.head = sql.left(open).trimmed();
    int depth = 0;
    int start = open + 1;
    int close = -1;
    for (int i = open + 1; i < sql.size();) {
        int c = skipComment(sql, i);
        if (c != i) { i = c; continue; }
        QChar ch = sql[i];
        if (isQuote(ch)) { i = skipQuoted(sql, i); continue; }
        if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            // At depth 0 this parenthesis closes the column list itself; a deeper one only ends a
            // type size, a CHECK or a key list.
            if (depth == 0) { close = i; break; }
            --depth;
        } else if (ch == QLatin1Char(',') && depth == 0) {
            p.items << sql.mid(start, i - start).trimmed();
            start = i + 1;
        }
        ++i;
    }
    if (close < 0)
        throw DbError(QStringLiteral("Texto da tabela mal formado."));
    // The last item has no comma after it, so it is added here.
    p.items << sql.mid(start, close - start).trimmed();
    p.tail = sql.mid(close + 1).trimmed();
    return p;
}

// The first word or quoted name of an item, and the index just past it.
QString firstToken(const QString& item, int* end)
{
    int i = 0;
    while (i < item.size() && item[i].isSpace())
        ++i;
    int b = i;
    if (i < item.size() && isQuote(item[i])) {
        int e = skipQuoted(item, i);
        *end = e;
        // e is past the closing quote and b is on the opening one, so e - b - 2 is the length
        // between them: for "ab" at 0, e is 4 and two characters are taken.
        return item.mid(b + 1, e - b - 2);
    }
    // Stopping at a parenthesis as well as at a blank lets CHECK(x > 0) give the word CHECK.
    while (i < item.size() && !item[i].isSpace() && item[i] != QLatin1Char('('))
        ++i;
    *end = i;
    return item.mid(b, i - b);
}

bool isTableConstraint(const QString& item)
{
    int end = 0;
    QString w = firstToken(item, &end).toUpper();
    return w == QLatin1String("CONSTRAINT") || w == QLatin1String("PRIMARY") || w == QLatin1String("UNIQUE") ||
           w == QLatin1String("CHECK") || w == QLatin1String("FOREIGN");
}

// Words that end a column's type.
bool isConstraintWord(const QString& w)
{
    static const QSet<QString> words = {
        QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("NOT"),
        QStringLiteral("NULL"), QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
        QStringLiteral("DEFAULT"), QStringLiteral("COLLATE"), QStringLiteral("REFERENCES"),
        QStringLiteral("GENERATED"), QStringLiteral("AS")};
    return words.contains(w.toUpper());
}

// Splits a column definition into its name, its type and the rest.
void splitColumn(const QString& item, QString* name, QString* nameText, QString* type, QString* rest)
{
    // Takes words and parenthesised sizes into the type until a constraint word, a quote or other
    // punctuation. "nome VARCHAR(50) NOT NULL" gives the type VARCHAR(50) and the rest NOT NULL;
    // "id PRIMARY KEY" gives an empty type. nameText keeps the name with its quotes, so it can be
    // written back unchanged.
    int i = 0;
    *name = firstToken(item, &i);
    *nameText = item.left(i).trimmed();
    int typeStart = i;
    int typeEnd = i;
    while (true) {
        int j = typeEnd;
        while (j < item.size() && item[j].isSpace())
            ++j;
        if (j >= item.size())
            break;
        if (item[j] == QLatin1Char('(')) {
            int depth = 0;
            int k = j;
            for (; k < item.size(); ++k) {
                // skipQuoted() returns the index after the quote and the loop adds one more, hence
                // the - 1.
                if (isQuote(item[k])) { k = skipQuoted(item, k) - 1; continue; }
                if (item[k] == QLatin1Char('(')) ++depth;
                else if (item[k] == QLatin1Char(')') && --depth == 0) break;
            }
            typeEnd = k + 1;
            continue;
        }
        if (isQuote(item[j]))
            break;
        int k = j;
        while (k < item.size() && (item[k].isLetterOrNumber() || item[k] == QLatin1Char('_')))
            ++k;
        // k == j means no word starts here. Without this exit typeEnd would stop advancing and the
        // loop would not end.
        if (k == j || isConstraintWord(item.mid(j, k - j)))
            break;
        typeEnd = k;
    }
    *type = item.mid(typeStart, typeEnd - typeStart).trimmed();
    *rest = item.mid(typeEnd).trimmed();
}

// Makes spelling differences vanish for comparison: "decimal(10, 2)" and "DECIMAL(10,2)" come out
// equal. The result is for comparing and is not written to the database.
QString normalized(const QString& s)
{
    return s.simplified().remove(QLatin1Char(' ')).toUpper();
}

QString columnName(const QString& definition)
{
    int end = 0;
    return firstToken(definition, &end);
}

} // namespace

QString rewrite(const QString& createSql, const QString& newName, const Change& change, bool* changed)
{
    // Columns and table constraints are kept in separate lists because SQLite wants every column
    // definition before the first table constraint; a new column therefore goes between the two.
    Parsed p = parse(createSql);
    QStringList columns;
    QStringList constraints;
    QSet<QString> names;
    for (const QString& item : p.items) {
        if (item.isEmpty())
            continue;
        if (isTableConstraint(item)) {
            constraints << item;
            continue;
        }
        columns << item;
        names.insert(columnName(item).toUpper());
    }

    bool differs = false;
    for (const auto& [col, newType] : change.types) {
        bool found = false;
        for (QString& item : columns) {
            QString name, nameText, type, rest;
            splitColumn(item, &name, &nameText, &type, &rest);
            if (name.compare(col, Qt::CaseInsensitive) != 0)
                continue;
            found = true;
            // A type that already matches leaves the item untouched, so asking for the same type
            // again does not cause a rebuild.
            if (normalized(type) != normalized(newType)) {
                item = nameText + QLatin1Char(' ') + newType.trimmed() +
                       (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
                differs = true;
            }
        }
        if (!found)
            throw DbError(QStringLiteral("no such column: %1").arg(col));
    }
    for (const QString& def : change.columns) {
        QString name = columnName(def);
        // The set holds upper-case names and grows with each added column, so a name given twice
        // in the same change is refused too.
        if (names.contains(name.toUpper()))
            throw DbError(QStringLiteral("duplicate column name: %1").arg(name));
        names.insert(name.toUpper());
        columns << def.trimmed();
        differs = true;
    }
    // Constraints are not compared with those already in the table: one in the change counts as a
    // difference even if the table has it.
    for (const QString& c : change.constraints) {
        constraints << c.trimmed();
        differs = true;
    }
    if (changed)
        *changed = differs;
    // The two-argument arg() fills both places in one pass, so a %1 or %2 inside a default or
    // CHECK is left alone.
    QString sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(newName), (columns + constraints).join(QStringLiteral(", ")));
    if (!p.tail.isEmpty())
        sql += QLatin1Char(' ') + p.tail;
    return sql;
}

namespace {

struct SchemaObject {
    QString type;
    QString sql;
};

bool foreignKeysOn(Connection& c)
{
    Query q(QStringLiteral("PRAGMA foreign_keys"), &c);
    q.open();
    return q.field(0).asInteger() != 0;
}

void setForeignKeys(Connection& c, bool on)
{
    c.exec(on ? QStringLiteral("PRAGMA foreign_keys=ON") : QStringLiteral("PRAGMA foreign_keys=OFF"));
}

// A rowid table whose key is not the rowid itself keeps its rowids in the copy.
bool hasHiddenRowid(Connection& c, const QString& table, const QString& createSql)
{
    // A WITHOUT ROWID table has no rowid to copy, and naming it in the INSERT would fail.
    if (normalized(createSql).endsWith(QLatin1String("WITHOUTROWID")))
        return false;
    Query q(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), &c);
    q.open();
    int pkCount = 0;
    bool integerKey = false;
    for (; !q.eof(); q.next()) {
        if (q.field(QStringLiteral("pk")).asInteger() > 0) {
            ++pkCount;
            integerKey = q.field(QStringLiteral("type")).asString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    // SQLite makes a single INTEGER primary key the rowid itself, so copying that column is
    // enough. With no key, a key of several columns or a key of another type, the rowid must be
    // copied by name or the rows could be renumbered.
    return !(pkCount == 1 && integerKey);
}

// foreign_key_check looks at the rows of the referring table, so the rebuilt table alone is not
// enough: each table that refers to it is checked as well. Throws on the first table with an
// orphan row, which must happen before the commit so the change can be undone.
void checkForeignKeys(Connection& c, const QString& table)
{
    QStringList toCheck{table};
    // The underscore is a wildcard in LIKE; the escape makes it literal, so only names starting
    // with sqlite_ are left out.
    Query tables(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"), &c);
    tables.open();
    for (; !tables.eof(); tables.next()) {
        QString t = tables.field(0).asString();
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            continue;
        Query fk(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quoted(t)), &c);
        fk.open();
        for (; !fk.eof(); fk.next()) {
            if (fk.field(QStringLiteral("table")).asString().compare(table, Qt::CaseInsensitive) == 0) {
                toCheck << t;
                // One reference is enough to list the table; going on could list it twice.
                break;
            }
        }
    }
    for (const QString& t : toCheck) {
        Query check(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(quoted(t)), &c);
        check.open();
        if (!check.isEmpty())
            throw DbError(QStringLiteral("A alteração da tabela %1 deixaria registros de %2 sem o registro a que se referem.")
                              .arg(table, check.field(0).asString()));
    }
}

} // namespace

namespace {

// What plan() works out and rebuild() carries out: the table's stored name, its present text, the
// new text and the temporary name used in that new text.
struct Plan {
    QString name;
    QString createSql;
    QString newSql;
    QString temp;
};

// false when the change leaves the table as it is
bool plan(Connection& c, const QString& table, const Change& change, Plan* p)
{
    Query def(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name = :t COLLATE NOCASE"), &c);
    def.setParam(QStringLiteral("t"), table);
    def.open();
    if (def.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table));
    // The lookup ignores case, but rebuild() compares tbl_name and the sqlite_sequence name
    // exactly, so the stored spelling replaces the caller's from here on.
    p->name = def.field(QStringLiteral("name")).asString();
    p->createSql = def.field(QStringLiteral("sql")).asString();
    p->temp = p->name + QStringLiteral("_reconstrucao");
    bool changed = false;
    p->newSql = rewrite(p->createSql, p->temp, change, &changed);
    return changed;
}

// The copy itself, inside the caller's transaction, with foreign keys off.
void rebuild(Connection& c, const Plan& p)
{
    const QString& name = p.name;
    const QString& temp = p.temp;
    // indexes and triggers go with the old table; they are made again afterwards
    Query objs(QStringLiteral("SELECT type, sql FROM sqlite_schema WHERE tbl_name = :t AND type IN ('index', 'trigger') "
                              "AND sql IS NOT NULL ORDER BY type"), &c);
    objs.setParam(QStringLiteral("t"), name);
    objs.open();
    std::vector<SchemaObject> saved;
    for (; !objs.eof(); objs.next())
        saved.push_back({objs.field(0).asString(), objs.field(1).asString()});

    // Stays invalid when the table has no autoincrement counter. sqlite_sequence exists only once
    // a database has had an AUTOINCREMENT table, so its presence is checked before it is read.
    QVariant seq;
    {
        Query s(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'"), &c);
        s.open();
        if (!s.isEmpty()) {
            Query v(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :t"), &c);
            v.setParam(QStringLiteral("t"), name);
            v.open();
            if (!v.isEmpty())
                seq = v.field(0).value();
        }
    }

    // The names come from the old table, so added columns are absent from the INSERT and take
    // their defaults. A NOT NULL column without a default makes the copy fail if there are rows.
    Query cols(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)), &c);
    cols.open();
    QStringList names;
    for (; !cols.eof(); cols.next())
        names << quoted(cols.field(QStringLiteral("name")).asString());
    if (hasHiddenRowid(c, name, p.createSql))
        names.prepend(QStringLiteral("rowid"));

    // The order matters: the rows are copied before the old table is dropped, and its name must be
    // free before the rename. Triggers return last, so the copy fires none of them.
    Query(p.newSql, &c).exec();
    Query(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
              .arg(quoted(temp), names.join(QLatin1Char(',')), quoted(name)), &c).exec();
    Query(QStringLiteral("DROP TABLE %1").arg(quoted(name)), &c).exec();
    Query(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(temp), quoted(name)), &c).exec();
    for (const SchemaObject& o : saved)
        Query(o.sql, &c).exec();
    if (seq.isValid()) {
        // the counter goes on from where it was, not from the greatest key left
        Query up(QStringLiteral("UPDATE sqlite_sequence SET seq = :s WHERE name = :t AND seq < :s"), &c);
        up.setParam(QStringLiteral("s"), seq);
        up.setParam(QStringLiteral("t"), name);
        up.exec();
        Query ins(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT :t, :s "
                                 "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = :t)"), &c);
        ins.setParam(QStringLiteral("s"), seq);
        ins.setParam(QStringLiteral("t"), name);
        ins.exec();
    }
}

} // namespace

void alter(Connection& c, const QString& table, const Change& change)
{
    Plan p;
    // Planning comes before the transaction test, so a change with no effect returns quietly even
    // inside a transaction.
    if (!plan(c, table, change, &p))
        return;
    const QString& name = p.name;

    if (c.inTransaction())
        throw DbError(QStringLiteral("A tabela %1 não pode ser reconstruída dentro de uma transação.").arg(name));
    const bool fkWasOn = foreignKeysOn(c);
    if (fkWasOn) {
        setForeignKeys(c, false);
        if (foreignKeysOn(c))
            throw DbError(QStringLiteral("As chaves estrangeiras não puderam ser desligadas para reconstruir %1.").arg(name));
    }
    try {
        c.beginTransaction();
        try {
            rebuild(c, p);
            // With foreign keys off beforehand, the connection may already hold orphan rows, and
            // the change is not refused for them.
            if (fkWasOn)
                checkForeignKeys(c, name);
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
    } catch (...) {
        if (fkWasOn)
            setForeignKeys(c, true);
        throw;
    }
    if (fkWasOn)
        setForeignKeys(c, true);
}

void alterInTransaction(Connection& c, const QString& table, const Change& change)
{
    Plan p;
    if (!plan(c, table, change, &p))
        return;
    if (!c.inTransaction() || foreignKeysOn(c))
        throw DbError(QStringLiteral("A tabela %1 só é reconstruída numa transação com as chaves estrangeiras desligadas.")
                          .arg(p.name));
    // A failure here or in the check leaves the transaction open with the work half or fully done,
    // so the caller must roll back when this throws.
    rebuild(c, p);
    checkForeignKeys(c, p.name);
}

} // namespace TableRebuild
