// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "marks_plot.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
// The highest mark, which maps to the top of the plot area; each mark is divided by it to place
// its point.
constexpr double Top = 20.0;
// The point radius in pixels. pointFor keeps the first and last centres PointRadius + 2 inside the
// area so that no point is clipped.
constexpr double PointRadius = 4.0;
}  // namespace

MarksPlot::MarksPlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("courbeNotes"));
    // This promises that paintEvent covers every pixel, which its first step does by filling the
    // whole rect with the base colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Notes des séries"));
}

void MarksPlot::setMarks(const QList<Mark> &marks)
{
    m_marks = marks;
    // With no marks the tooltip is cleared rather than left stale.
    setToolTip(marks.isEmpty()
                   ? QString()
                   : QStringLiteral("%1 série(s) notée(s), de la plus ancienne (à gauche) à la plus récente.")
                         .arg(marks.size()));
    update();
}

QRectF MarksPlot::plotArea() const
{
    const QFontMetrics fm(font());
    // The margins come from the font. Left fits the label "20" plus 12, bottom one line of dates
    // plus 10, and top half a line plus 6, so the top label is not cut. Width and height never
    // drop below 10, even in a tiny widget.
    const double left = fm.horizontalAdvance(QStringLiteral("20")) + 12;
    const double bottom = fm.height() + 10;
    const double top = fm.height() / 2.0 + 6;
    return QRectF(left, top, std::max(10.0, width() - left - 16), std::max(10.0, height() - top - bottom));
}

QPointF MarksPlot::pointFor(int i) const
{
    const QRectF area = plotArea();
    const int n = int(m_marks.size());
    // One mark sits in the middle; more spread from edge to edge, in order.
    const double x = n <= 1
                         ? area.center().x()
                         : area.left() + PointRadius + 2 + (area.width() - 2 * (PointRadius + 2)) * i / double(n - 1);
    // value(i) gives a default Mark of 0 for an index out of range. Clamping pins a mark below 0
    // or above 20 to an edge. Example: mark 15 in an area 200 high sits 150 px above the bottom.
    const double mark = std::clamp(m_marks.value(i).mark, 0.0, Top);
    return {x, area.bottom() - area.height() * mark / Top};
}

void MarksPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    const QFontMetrics fm(font());

    // The scale: a line every five points, 10 (the pass mark) a little darker.
    for (int value = 0; value <= 20; value += 5) {
        // This is the same mapping as pointFor, so a mark of 10 sits exactly on the darker line.
        const double y = area.bottom() - area.height() * value / Top;
        p.setPen(QPen(value == 10 ? QColor(150, 150, 150) : QColor(220, 220, 220), 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(palette().color(QPalette::Text));
        const QString label = QString::number(value);
        p.drawText(QRectF(0, y - fm.height() / 2.0, area.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   label);
    }
    p.setPen(QPen(palette().color(QPalette::Text), 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());

    if (m_marks.isEmpty()) {
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Aucune série notée sur cette période."));
        return;
    }
    // The dates of the first and last series under the axis, never over each other.
    const QRectF under(area.left(), area.bottom() + 4, area.width(), fm.height() + 4);
    const QString first = m_marks.first().moment.toString(QStringLiteral("dd/MM/yyyy"));
    const QString last = m_marks.last().moment.toString(QStringLiteral("dd/MM/yyyy"));
    p.drawText(under, Qt::AlignLeft | Qt::AlignTop, first);
    // The last date is drawn only when there are two marks or more and both dates fit side by side
    // with 20 px to spare.
    if (m_marks.size() > 1 && fm.horizontalAdvance(first + last) + 20 < area.width())
        p.drawText(under, Qt::AlignRight | Qt::AlignTop, last);

    const QColor colour = pointColour();
    // A single mark gets no line, only its point.
    if (m_marks.size() > 1) {
        QPainterPath line(pointFor(0));
        for (int i = 1; i < m_marks.size(); ++i)
            line.lineTo(pointFor(i));
        p.setPen(QPen(colour.lighter(150), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
    }
    // The points are drawn after the line, so they cover its joints.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < m_marks.size(); ++i)
        p.drawEllipse(pointFor(i), PointRadius, PointRadius);
}
