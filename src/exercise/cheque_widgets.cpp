// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "cheque_widgets.h"

#include "look.h"
#include "picture_cache.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>

FitLabel::FitLabel(QWidget *parent)
    : QLabel(parent)
{ }

void FitLabel::setFontSize(qreal points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void FitLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void FitLabel::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor FitLabel::textColor() const { return palette().color(QPalette::WindowText); }

int FitLabel::textFlags() const
{
    int flags = int(alignment());
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return flags;
}

qreal FitLabel::drawnPointSize() const
{
    const QRect box = contentsRect();
    const int flags = textFlags();
    if (m_fit.size > 0 && m_fit.box == box.size() && m_fit.flags == flags && m_fit.text == text() &&
        m_fit.font == font())
        return m_fit.size;
    m_fit = {text(), font(), box.size(), flags, fittedPointSize()};
    return m_fit.size;
}

qreal FitLabel::fittedPointSize() const
{
    const QRect box = contentsRect();
    const QString shown = text();
    QFont f = font();
    for (qreal size = f.pointSizeF(); size > 5.0; size -= 0.25) {
        f.setPointSizeF(size);
        const QRect needed = QFontMetrics(f).boundingRect(box, textFlags(), shown);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            return size;
    }
    return 5.0;
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(rect(), palette().color(backgroundRole()));
    // Nothing to write: measuring nothing would still load the font (the empty
    // wording line of a new cheque, at start-up).
    if (text().isEmpty())
        return;
    QFont f = font();
    f.setPointSizeF(drawnPointSize());
    painter.setFont(f);
    painter.setPen(isEnabled() ? textColor() : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(contentsRect(), textFlags(), text());
}

WordBlockLabel::WordBlockLabel(int index, const QString &caption, QWidget *parent)
    : FitLabel(parent)
    , m_index(index)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
}

bool WordBlockLabel::event(QEvent *event)
{
    if (event->type() != QEvent::Polish)
        return FitLabel::event(event);
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    const bool handled = FitLabel::event(event);
    setFocusPolicy(policy);
    return handled;
}

QString WordBlockLabel::mimeType() { return QStringLiteral("application/x-pecunette-word-block"); }

void WordBlockLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        FitLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_pressedAt = event->position().toPoint();
}

void WordBlockLabel::mouseMoveEvent(QMouseEvent *event)
{
    // A shaky click is not a drag: the word leaves the block once the mouse
    // has really moved, so a double-click can place it instead.
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressed = false;
    startDrag(m_pressedAt);
}

void WordBlockLabel::startDrag(QPoint hotSpot)
{
    auto *mime = new QMimeData;
    mime->setData(mimeType(), QByteArray::number(m_index));
    mime->setText(text());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
}

void WordBlockLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (event->button() == Qt::LeftButton)
        Q_EMIT placeRequested(m_index);
}

void WordBlockLabel::keyPressEvent(QKeyEvent *event)
{
    m_focusFromKeyboard = true;
    update();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            Q_EMIT placeRequested(m_index);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        Q_EMIT moveRequested(m_index, event->key());
        event->accept();
        return;
    default: break;
    }
    FitLabel::keyPressEvent(event);
}

void WordBlockLabel::focusInEvent(QFocusEvent *event)
{
    // A block clicked with the mouse shows no frame until the keyboard is
    // used: a frame on a block nobody chose with the keyboard reads as a hint.
    m_focusFromKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
                          event->reason() == Qt::ShortcutFocusReason;
    FitLabel::focusInEvent(event);
    Q_EMIT focused(m_index);
}

bool WordBlockLabel::showsFocusFrame() const
{
    if (!hasFocus())
        return false;
    return m_focusFromKeyboard || window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void WordBlockLabel::paintEvent(QPaintEvent *event)
{
    FitLabel::paintEvent(event);
    if (!showsFocusFrame())
        return;
    // The keyboard's place must show plainly on the light yellow block.
    QPainter painter(this);
    const TextColours &look = textColours();
    QPen pen(look.focusFrame);
    pen.setWidth(look.focusFrameWidth);
    pen.setStyle(look.focusFrameSolid ? Qt::SolidLine : Qt::DotLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const int before = look.focusFrameWidth / 2;
    const int after = (look.focusFrameWidth + 1) / 2;
    painter.drawRect(rect().adjusted(before, before, -after, -after));
}

DropLabel::DropLabel(QWidget *parent)
    : FitLabel(parent)
{
    setAcceptDrops(true);
}

bool DropLabel::takes(const QDropEvent *event) const
{
    return event->mimeData()->hasFormat(WordBlockLabel::mimeType()) && dropArea().contains(event->position().toPoint());
}

void DropLabel::dragEnterEvent(QDragEnterEvent *event)
{
    if (takes(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropLabel::dragMoveEvent(QDragMoveEvent *event)
{
    // Answered at each move: the drag goes on over the whole widget, and only
    // the drop area may end it.
    if (takes(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropLabel::dropEvent(QDropEvent *event)
{
    if (!takes(event))
        return;
    bool ok = false;
    const int index = event->mimeData()->data(WordBlockLabel::mimeType()).toInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    Q_EMIT blockDropped(index);
}

namespace {
// The picture's words ("PAYEZ CONTRE CE CHEQUE", the bank's name) reach 4.5:1
// on the paper in their own colours; in high contrast they take browns dark
// enough for 7:1 on the darkest of the paper, the bank's small italic name
// darkest, as its thin strokes never cover a whole pixel.
QByteArray artData(const QString &resource, bool highContrast)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    if (highContrast)
        data.replace("#4a3a20", "#140e05").replace("#6e5b38", "#4a3a20");
    return data;
}
}  // namespace

ChequeBackground::ChequeBackground(const QString &svgResource, QSize designSize, QWidget *parent)
    : QWidget(parent)
    , m_resource(svgResource)
    , m_designSize(designSize)
{ }

void ChequeBackground::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.devicePixelRatio() != ratio) {
        if (!m_highContrast) {
            m_cache = svgPixmap(m_resource, m_designSize, ratio, SvgBackground::White);
        } else {
            // The darker lines of high contrast are not among the copies rendered at build time.
            m_cache = QPixmap(m_designSize * ratio);
            m_cache.setDevicePixelRatio(ratio);
            m_cache.fill(Qt::white);
            QPainter cachePainter(&m_cache);
            QSvgRenderer(artData(m_resource, true)).render(&cachePainter, QRectF(QPointF(0, 0), m_designSize));
        }
    }
    QPainter(this).drawPixmap(0, 0, m_cache);
}

void ChequeBackground::setHighContrast(bool on)
{
    if (on == m_highContrast)
        return;
    m_highContrast = on;
    m_cache = QPixmap();
    update();
}

SvgPicture::SvgPicture(const QString &svgResource, QWidget *parent)
    : QWidget(parent)
    , m_resource(svgResource)
{ }

void SvgPicture::paintEvent(QPaintEvent *)
{
    // The logo's eleven layers of stroked text cost some milliseconds to draw:
    // drawn once for its size and ratio, or read as rendered at build time.
    const qreal ratio = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.devicePixelRatio() != ratio || m_cache.deviceIndependentSize() != QSizeF(size()))
        m_cache = svgPixmap(m_resource, size(), ratio, SvgBackground::Transparent);
    QPainter(this).drawPixmap(0, 0, m_cache);
}

ExerciseTimer::ExerciseTimer(QObject *parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &ExerciseTimer::timeout);
}

void ExerciseTimer::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    apply();
}

void ExerciseTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void ExerciseTimer::start(int milliseconds)
{
    setInterval(milliseconds);
    setEnabled(true);
}

void ExerciseTimer::stop()
{
    setInterval(0);
    setEnabled(false);
}

void ExerciseTimer::apply()
{
    if (running()) {
        // Setting an interval restarts the count, as a fresh start should.
        m_timer.start(m_interval);
    } else {
        m_timer.stop();
    }
}
