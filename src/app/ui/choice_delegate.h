#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QStringList>
#include <QStyledItemDelegate>

namespace gw {

// The drop-down editor of a grid cell. While it is open it keeps the keys a
// user edits with: the arrow, page, Home and End keys move through the
// entries without leaving the cell, and typing selects the first entry that
// starts with what was typed (several keys in a row extend the prefix, so
// "Binary O" reaches "Binary Out"). Enter and Tab commit through the
// delegate; an entry picked in the open list emits `activated`.
class GridChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit GridChoiceBox(QWidget *parent = nullptr);

    // The entry a prefix selects: the first that starts with it, without
    // regard to case; -1 when none does.
    static int entryForPrefix(const QStringList &entries, const QString &prefix);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void selectByTyping(const QString &text);

    QString m_typed;
    QElapsedTimer m_typedClock;
};

// A grid column edited through a drop-down list (GridChoiceBox). Picking an
// entry in the list commits it at once; a value that the list does not
// offer (from a file) is shown as it stands and kept unless the user picks
// another. An editable list also takes any text typed into it.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ChoiceDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void setChoices(const QStringList &choices) { m_choices = choices; }
    const QStringList &choices() const { return m_choices; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // A choice editor for `delegate`'s cells: the entries, and a pick in the
    // open list commits and closes the editor.
    static GridChoiceBox *makeEditor(QAbstractItemDelegate *delegate, QWidget *parent, const QStringList &entries,
                                     bool editable = false);
    // Shows `text` in the editor; a text the list lacks is added and shown.
    static void showText(QComboBox *combo, const QString &text);

private:
    QStringList m_choices;
    bool m_editable = false;
};

} // namespace gw
