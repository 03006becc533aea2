/*
 * Edits a grid cell through a combo box whose keys change the entry without closing the editor.
 * ChoiceDelegate creates the box, loads it from the model with showText and writes its current
 * text back. GridChoiceBox moves with setCurrentIndex, which does not emit activated; that signal
 * comes from a pick in the list and is what makeEditor ties to commit and close.
 */
#include "app/ui/choice_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace gw {

namespace {

// Keys typed within this time extend the prefix; a longer pause starts a
// new one.
int typingIntervalMs() { return std::max(QApplication::keyboardInputInterval(), 1000); }

} // namespace

GridChoiceBox::GridChoiceBox(QWidget *parent) : QComboBox(parent) {}

int GridChoiceBox::entryForPrefix(const QStringList &entries, const QString &prefix)
{
    // Every string starts with the empty string, so without this check an empty prefix would
    // select the first entry.
    if (prefix.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

void GridChoiceBox::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
    // Stays -1 for keys that do not move through the entries. In an empty list last is -1, so Down
    // and Page Down give -1 as well and go on to the base class.
    int target = -1;
    if (plain) {
        const int last = count() - 1;
        switch (event->key()) {
        case Qt::Key_Up:
            target = std::max(0, currentIndex() - 1);
            break;
        case Qt::Key_Down:
            target = std::min(last, currentIndex() + 1);
            break;
        case Qt::Key_PageUp:
            target = std::max(0, currentIndex() - 10);
            break;
        case Qt::Key_PageDown:
            // Steps are cut at the ends: from index 9 of 15 entries this gives min(14, 19) = 14.
            target = std::min(last, currentIndex() + 10);
            break;
        case Qt::Key_Home:
            // In an editable box Home and End belong to the text cursor, so they are left to the
            // base class.
            target = isEditable() ? -1 : 0;
            break;
        case Qt::Key_End:
            target = isEditable() ? -1 : last;
            break;
        default:
            break;
        }
    }
    if (target >= 0) {
        // Moving through the entries stays in the cell: no activated signal,
        // which would commit and close the editor.
        m_typed.clear();
        setCurrentIndex(target);
        event->accept();
        return;
    }
    // A space counts as text only inside a prefix, as in "Binary O". Without one it goes to
    // QComboBox, which opens the list.
    if (plain && !isEditable() && !event->text().isEmpty() && event->text().at(0).isPrint()
        && (event->key() != Qt::Key_Space || !m_typed.isEmpty())) {
        selectByTyping(event->text());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void GridChoiceBox::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls the grid, never the value of the open cell.
    event->ignore();
}

// With "Analog", "Binary In" and "Binary Out", typing "Binary " selects "Binary In" and a
// following "O" selects "Binary Out". An "A" then continues no entry, so it starts over and
// selects "Analog". A key that matches neither way leaves prefix and selection alone.
void GridChoiceBox::selectByTyping(const QString &text)
{
    if (!m_typedClock.isValid() || m_typedClock.elapsed() > typingIntervalMs())
        m_typed.clear();
    // Restarted by each key, so the interval measures the pause between keys, not the time since
    // the first.
    m_typedClock.start();
    QStringList entries;
    for (int i = 0; i < count(); ++i)
        entries << itemText(i);
    int found = entryForPrefix(entries, m_typed + text);
    if (found >= 0)
        m_typed += text;
    else if ((found = entryForPrefix(entries, text)) >= 0)
        m_typed = text; // a key that continues no entry starts a new prefix
    if (found >= 0)
        setCurrentIndex(found);
}

GridChoiceBox *ChoiceDelegate::makeEditor(QAbstractItemDelegate *delegate, QWidget *parent, const QStringList &entries,
                                          bool editable)
{
    auto *combo = new GridChoiceBox(parent);
    combo->addItems(entries);
    combo->setEditable(editable);
    // Keeps text typed into an editable box from being added to its list on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Only a pick in the open list comes here: the keys of the closed editor
    // move without committing.
    QObject::connect(combo, &QComboBox::activated, delegate, [delegate, combo] {
        // The commit must come first: closing the editor discards it along with its value.
        emit delegate->commitData(combo);
        emit delegate->closeEditor(combo);
    });
    return combo;
}

void ChoiceDelegate::showText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        combo->setCurrentText(text);
        return;
    }
    // The search is exact and minds case, so a value differing only in case gets an entry of its
    // own and is written back unaltered. An empty text that is not found leaves the index at -1,
    // which shows nothing.
    int i = combo->findText(text);
    if (i < 0 && !text.isEmpty()) {
        combo->addItem(text);
        i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
}

QWidget *ChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // createEditor is const, but the editor's connection emits signals of the delegate, which
    // needs a non-const pointer.
    return makeEditor(const_cast<ChoiceDelegate *>(this), parent, m_choices, m_editable);
}

void ChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    showText(static_cast<QComboBox *>(editor), index.data(Qt::EditRole).toString());
}

void ChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentText());
}

} // namespace gw
