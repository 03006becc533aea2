#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace gw {

// A grid column edited through a drop-down list. Choosing an entry commits
// it at once; a value that the list does not offer (from a file) is shown
// as it stands and kept unless the user picks another. An editable list
// also takes any text typed into it.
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

private:
    QStringList m_choices;
    bool m_editable = false;
};

} // namespace gw
