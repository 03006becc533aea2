/*
 * Runs a modal picker whose result is the text of one line edit. pick puts the cell's text there,
 * the show event fills the unit list for the current category, and OK hands the field's text back.
 * The two combo boxes do not touch that field: only the arrow button turns the chosen list
 * position into a unit number and writes it. Both lists depend on matching indexes, the type list
 * with the category numbers and the unit list with the order of categoryUnits.
 */
#include "maps/ui/eng_unit_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/comon.h"
#include "maps/bacnet_units.h"

namespace gw {

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(const Comon &comon, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBACnet_Eng_Unit"), parent)
{
    auto *form = new QFormLayout;
    body()->addLayout(form);
    L_Selected = new QLabel(this);
    E_Selected_EU = new QLineEdit(this);
    E_Selected_EU->setObjectName(QStringLiteral("E_Selected_EU"));
    form->addRow(L_Selected, E_Selected_EU);
    L_Desc_EU = new QLabel(this);
    L_Desc_EU->setObjectName(QStringLiteral("L_Desc_EU"));
    form->addRow(QString(), L_Desc_EU);
    L_New = new QLabel(this);
    L_New->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(L_New);
    L_Type = new QLabel(this);
    CB_Select_Type = new QComboBox(this);
    CB_Select_Type->setObjectName(QStringLiteral("CB_Select_Type"));
    form->addRow(L_Type, CB_Select_Type);
    L_Unit = new QLabel(this);
    CB_Select_Unit = new QComboBox(this);
    CB_Select_Unit->setObjectName(QStringLiteral("CB_Select_Unit"));
    CB_Select_Unit->setMinimumContentsLength(32);
    form->addRow(L_Unit, CB_Select_Unit);
    Btn_Select_EU = makeButton(QStringLiteral("Btn_Select_EU"), QStyle::SP_ArrowUp, this);
    form->addRow(QString(), Btn_Select_EU);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Select_EU, &QPushButton::clicked, this, &TFBACnet_Eng_Unit::selectEngineeringUnit);
    // QComboBox emits activated only for a choice made by the user, so the clear and refill in
    // Set_Lang do not start fillUnits.
    connect(CB_Select_Type, &QComboBox::activated, this, &TFBACnet_Eng_Unit::fillUnits);
    Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    setWindowTitle(m_comon.text(441));
    setSubtitle(m_comon.text(442));
    L_Selected->setText(m_comon.text(443));
    L_New->setText(m_comon.text(444));
    L_Type->setText(m_comon.text(445));
    L_Unit->setText(m_comon.text(446));
    Btn_Select_EU->setText(m_comon.text(447));
    Btn_OK->setText(m_comon.text(448));
    Btn_Cancel->setText(m_comon.text(449));
    // Refilling in category order keeps each item's index equal to its category number, which
    // fillUnits and selectEngineeringUnit pass straight to categoryUnits.
    CB_Select_Type->clear();
    for (int c = 0; c < bacnet_units::kCategoryCount; ++c)
        CB_Select_Type->addItem(bacnet_units::categoryName(m_comon.language, c));
    // A combo box selects its first item when filled from empty; -1 undoes that, so no category
    // counts as chosen until the user picks one.
    CB_Select_Type->setCurrentIndex(-1);
}

void TFBACnet_Eng_Unit::setUnit(const QString &cellText)
{
    E_Selected_EU->setText(cellText);
    setDescription(unitNumberOf(cellText));
}

QString TFBACnet_Eng_Unit::selectedUnit() const { return E_Selected_EU->text(); }

std::optional<QString> TFBACnet_Eng_Unit::pick(const QString &cellText)
{
    setUnit(cellText);
    // Closing the window or pressing Escape also ends in a reject, so these give nullopt just as
    // Cancel does.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return selectedUnit();
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent *event)
{
    fillUnits();
    DialogFrame::showEvent(event);
}

void TFBACnet_Eng_Unit::fillUnits()
{
    CB_Select_Unit->clear();
    for (int unit : bacnet_units::categoryUnits(CB_Select_Type->currentIndex()))
        CB_Select_Unit->addItem(Desc_Unit(m_comon.language, unit));
    // Selects the first unit of a non-empty category, so the arrow button works at once; an empty
    // list leaves position -1.
    CB_Select_Unit->setCurrentIndex(CB_Select_Unit->count() > 0 ? 0 : -1);
}

void TFBACnet_Eng_Unit::selectEngineeringUnit()
{
    const QList<int> units = bacnet_units::categoryUnits(CB_Select_Type->currentIndex());
    const int position = CB_Select_Unit->currentIndex();
    // The list was filled in this same order, so the position is the index: the third entry,
    // position 2, gives units[2]. With nothing selected the position is -1 and the unit becomes 0.
    const int unit = position >= 0 && position < units.size() ? units[position] : 0;
    E_Selected_EU->setText(QString::number(unit));
    setDescription(unit);
}

void TFBACnet_Eng_Unit::setDescription(int unit)
{
    L_Desc_EU->setText(QStringLiteral("-> ") + Desc_Unit(m_comon.language, unit));
}

} // namespace gw
