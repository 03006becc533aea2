#pragma once

#include <optional>

#include "app/ui/dialog_frame.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace gw {

// The BACnet engineering-unit picker: a unit is chosen by category and
// name, or its number typed; the caller takes the number field as it stands.
class TFBACnet_Eng_Unit : public DialogFrame {
    Q_OBJECT
public:
    explicit TFBACnet_Eng_Unit(const Comon &comon, QWidget *parent = nullptr);

    // Puts a cell's text into the number field with its description.
    void setUnit(const QString &cellText);
    QString selectedUnit() const;
    // setUnit, then shows the picker modally: the number field after OK,
    // nothing after Cancel.
    std::optional<QString> pick(const QString &cellText);
    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillUnits();
    void selectEngineeringUnit();
    void setDescription(int unit);

    QLineEdit *E_Selected_EU = nullptr;
    QLabel *L_Desc_EU = nullptr;
    QLabel *L_Selected = nullptr;
    QLabel *L_New = nullptr;
    QLabel *L_Type = nullptr;
    QLabel *L_Unit = nullptr;
    QComboBox *CB_Select_Type = nullptr;
    QComboBox *CB_Select_Unit = nullptr;
    QPushButton *Btn_Select_EU = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
