#pragma once

#include <optional>

#include "app/ui/dialog_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace gw {

// The BACnet engineering-unit picker: a unit is chosen by category and
// name (or found by a part of its name), or its number typed. OK takes the
// unit chosen in the lists, or the number typed after it.
class EngineeringUnitDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit EngineeringUnitDialog(const AppContext &context, QWidget *parent = nullptr);

    // Puts a cell's text into the number field with its description.
    void setUnit(const QString &cellText);
    QString selectedUnit() const;
    // setUnit, then shows the picker modally: the number field after OK,
    // nothing after Cancel.
    std::optional<QString> pick(const QString &cellText);
    void applyTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillUnits();
    void selectEngineeringUnit();
    void setDescription(int unit);

    QLineEdit *m_selectedUnitEdit = nullptr;
    QLabel *m_unitDescriptionLabel = nullptr;
    QLabel *m_selectedUnitLabel = nullptr;
    QLabel *m_newUnitLabel = nullptr;
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_unitCombo = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    bool m_listChoicePending = false; // a unit chosen in the lists is not yet in the number field
    QPushButton *m_selectUnitButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
