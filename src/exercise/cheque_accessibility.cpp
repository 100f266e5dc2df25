// SPDX-License-Identifier: GPL-3.0-or-later
// Pecunette — apprendre à remplir un chèque.
#include "cheque_accessibility.h"

#include "cheque_widgets.h"

#include <QApplication>
#include <QWindow>

namespace {

// The name of the property that markAsClerkSpeech sets and LabelAccessible::role reads.
constexpr char ClerkSpeech[] = "pecunetteClerkSpeech";

// Qt asks this factory for each object that needs an accessible interface. Returning nullptr
// leaves that object to Qt's own interfaces.
QAccessibleInterface *chequeFactory(const QString &className, QObject *object)
{
    // The application object gets an interface whose children are the top-level windows shown.
    if (qobject_cast<QApplication *>(object) != nullptr)
        return new ShownWindowsAccessible;
    // Asked for the class itself, not for one it derives from: a dialog or a
    // main window keeps Qt's own interface.
    if (auto *window = qobject_cast<QWidget *>(object);
        window != nullptr && window->windowType() == Qt::Window &&
        className == QLatin1String(object->metaObject()->className()) &&
        object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new PlainWindowAccessible(window);
    // The first cast that succeeds decides which interface is used.
    if (auto *block = qobject_cast<WordBlockLabel *>(object))
        return new WordBlockAccessible(block);
    if (auto *label = qobject_cast<FitLabel *>(object))
        return new LabelAccessible(label);
    // Picture parts, SVG pictures and the cheque background are exposed only as graphics, with no
    // actions.
    if (auto *part = qobject_cast<PicturePart *>(object))
        return new QAccessibleWidget(part, QAccessible::Graphic);
    if (auto *picture = qobject_cast<SvgPicture *>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    if (auto *background = qobject_cast<ChequeBackground *>(object))
        return new QAccessibleWidget(background, QAccessible::Graphic);
    return nullptr;
}

}  // namespace

PicturePart::PicturePart(const QString &name, QRect place, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(place);
    // The part only names a region for assistive tools; clicks pass through to the widgets beneath
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(name);
}

void installChequeAccessibility()
{
    // Only the first call installs the factory; any later call returns at once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(chequeFactory);
}

QList<QAccessibleInterface *> ShownWindowsAccessible::shownWindows()
{
    QList<QAccessibleInterface *> list;
    // The list is rebuilt on every call, so counts and indexes follow windows as they open and
    // close. Hidden windows, popups and the desktop are left out.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::Desktop)
            continue;
        // A window with no accessible root is skipped, so indexes count only the windows listed.
        if (QAccessibleInterface *root = window->accessibleRoot())
            list << root;
    }
    return list;
}

int ShownWindowsAccessible::childCount() const { return static_cast<int>(shownWindows().size()); }

int ShownWindowsAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const QList<QAccessibleInterface *> list = shownWindows();
    // Matches on the underlying object rather than the interface pointer. Returns −1 when the
    // child is not among the windows shown.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i)->object() == child->object())
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface *ShownWindowsAccessible::child(int index) const
{
    const QList<QAccessibleInterface *> list = shownWindows();
    // An index out of range gives nullptr.
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

// This only sets the property; the new role appears the next time role() is asked.
void markAsClerkSpeech(QWidget *label) { label->setProperty(ClerkSpeech, true); }

LabelAccessible::LabelAccessible(FitLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{ }

QAccessible::Role LabelAccessible::role() const
{
    // Asked each time: the interface may be made before the label is marked.
    return widget()->property(ClerkSpeech).toBool() ? QAccessible::Notification : QAccessible::StaticText;
}

QString LabelAccessible::content() const { return static_cast<const FitLabel *>(object())->text(); }

QString LabelAccessible::text(QAccessible::Text t) const
{
    const QWidget *label = widget();
    switch (t) {
    // A label named on purpose (the amount line) keeps its name; the others are their text.
    case QAccessible::Name: return label->accessibleName().isEmpty() ? content() : label->accessibleName();
    // A label with an accessible name gives that name as Name and its text as Value. A label
    // without one gives its text as Name and an empty Value.
    case QAccessible::Value: return label->accessibleName().isEmpty() ? QString() : content();
    default: return QAccessibleWidget::text(t);
    }
}

void *LabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Only the text interface is added here; any other interface type goes to the base widget.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

// Labels report no selection: both offsets are 0 for any selection index.
void LabelAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString LabelAccessible::text(int startOffset, int endOffset) const
{
    const QString all = content();
    // Offsets out of range give an empty string, and an end past the text is cut short by mid.
    // Example: "douze" with (1, 3) gives "ou".
    if (startOffset < 0 || endOffset < startOffset || startOffset > all.size())
        return {};
    return all.mid(startOffset, endOffset - startOffset);
}

int LabelAccessible::characterCount() const { return static_cast<int>(content().size()); }

// Reports one run over the whole text, with no attributes.
QString LabelAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

WordBlockAccessible::WordBlockAccessible(WordBlockLabel *block)
    : QAccessibleWidget(block, QAccessible::Button)
{ }

QString WordBlockAccessible::text(QAccessible::Text t) const
{
    const auto *block = static_cast<const WordBlockLabel *>(object());
    switch (t) {
    case QAccessible::Name: return block->text();
    // The hint lights a block in blue and bold: what the eye sees, the ear hears.
    case QAccessible::Description:
        // A bold font is what tells this code the hint has lit the block.
        return block->font().bold() ? QStringLiteral("Bloc de mot, en bleu") : QStringLiteral("Bloc de mot");
    default: return QAccessibleWidget::text(t);
    }
}

QStringList WordBlockAccessible::actionNames() const
{
    // The press action is listed before the base class's actions.
    return QStringList {pressAction()} + QAccessibleWidget::actionNames();
}

QString WordBlockAccessible::localizedActionName(const QString &name) const
{
    if (name == pressAction())
        return QStringLiteral("Placer");
    return QAccessibleWidget::localizedActionName(name);
}

QString WordBlockAccessible::localizedActionDescription(const QString &name) const
{
    if (name == pressAction())
        return QStringLiteral("Place ce mot sur le chèque");
    return QAccessibleWidget::localizedActionDescription(name);
}

void WordBlockAccessible::doAction(const QString &name)
{
    if (name == pressAction()) {
        auto *block = static_cast<WordBlockLabel *>(object());
        // A block the cheque does not show is not there to be placed.
        if (!block->isHidden())
            block->requestPlace();
        return;
    }
    QAccessibleWidget::doAction(name);
}

QStringList WordBlockAccessible::keyBindingsForAction(const QString &name) const
{
    // The keys announced for the press action are Return and Space.
    if (name == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(name);
}
