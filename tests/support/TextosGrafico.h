#pragma once
// Every text a chart view draws (title, axis titles and labels, values, legend),
// measured with its font, and the checks that none is cut, overlaps another or
// leaves the view.

#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <vector>

struct TextoDesenhado {
    QString texto;
    QRectF area;   // in the view
};

inline std::vector<TextoDesenhado> textosDesenhados(const QChartView& v)
{
    std::vector<TextoDesenhado> r;
    for (QGraphicsItem* i : v.scene()->items()) {
        if (!i->isVisible())
            continue;
        QString t;
        QRectF local;
        if (auto* s = dynamic_cast<QGraphicsSimpleTextItem*>(i)) {
            t = s->text();
            local = QRectF(QPointF(0, 0), QFontMetricsF(s->font()).size(0, t));
        } else if (auto* x = dynamic_cast<QGraphicsTextItem*>(i)) {
            t = x->toPlainText();
            const QFontMetricsF fm(x->font());
            const qreal m = x->document()->documentMargin();
            local = QRectF(m, m, fm.horizontalAdvance(t), fm.height());
        } else {
            continue;
        }
        if (t.trimmed().isEmpty())
            continue;
        // a label broken into lines reads as one
        r.push_back({t.split(QLatin1Char('\n')).join(QLatin1Char(' ')), v.viewportTransform().mapRect(i->mapRectToScene(local))});
    }
    return r;
}

// every text in `esperados` drawn whole; no text cut, outside the view or over another
inline void textosInteiros(const QChartView& v, const QStringList& esperados)
{
    const std::vector<TextoDesenhado> t = textosDesenhados(v);
    QStringList desenhados;
    const QRectF vista = QRectF(v.rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const TextoDesenhado& a : t) {
        desenhados << a.texto;
        EXPECT_FALSE(a.texto.endsWith(QStringLiteral("...")) || a.texto.contains(QChar(0x2026))) << a.texto.toStdString();
        EXPECT_TRUE(vista.contains(a.area)) << a.texto.toStdString();
    }
    for (const QString& e : esperados)
        EXPECT_TRUE(desenhados.contains(e)) << "missing: " << e.toStdString();
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j)
            EXPECT_FALSE(t[i].area.adjusted(0.5, 0.5, -0.5, -0.5).intersects(t[j].area.adjusted(0.5, 0.5, -0.5, -0.5)))
                << t[i].texto.toStdString() << " over " << t[j].texto.toStdString();
}
