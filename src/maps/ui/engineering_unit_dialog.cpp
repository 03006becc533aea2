/*
 * Offers unit numbers by category and returns whatever text stands in the number field when the
 * dialog is accepted. A call to pick loads the field and its description, then exec shows the
 * dialog, and the show event builds the unit list from the current category. Choosing a category
 * rebuilds that list, while the number field changes only through typing, setUnit or the arrow
 * button. No unit number is stored in the list items: it is found again from the position, so list
 * and lookup must use the same order.
 */
#include "maps/ui/engineering_unit_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "maps/bacnet_units.h"

namespace gw {

EngineeringUnitDialog::EngineeringUnitDialog(const AppContext &context, QWidget *parent)
    : DialogFrame(context, QStringLiteral("engineeringUnitDialog"), parent)
{
    auto *form = new QFormLayout;
    body()->addLayout(form);
    m_selectedUnitLabel = new QLabel(this);
    m_selectedUnitEdit = new QLineEdit(this);
    m_selectedUnitEdit->setObjectName(QStringLiteral("selectedUnitEdit"));
    form->addRow(m_selectedUnitLabel, m_selectedUnitEdit);
    m_unitDescriptionLabel = new QLabel(this);
    m_unitDescriptionLabel->setObjectName(QStringLiteral("unitDescriptionLabel"));
    form->addRow(QString(), m_unitDescriptionLabel);
    m_newUnitLabel = new QLabel(this);
    m_newUnitLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(m_newUnitLabel);
    m_categoryLabel = new QLabel(this);
    m_categoryCombo = new QComboBox(this);
    m_categoryCombo->setObjectName(QStringLiteral("categoryCombo"));
    form->addRow(m_categoryLabel, m_categoryCombo);
    m_unitLabel = new QLabel(this);
    m_unitCombo = new QComboBox(this);
    m_unitCombo->setObjectName(QStringLiteral("unitCombo"));
    m_unitCombo->setMinimumContentsLength(32);
    form->addRow(m_unitLabel, m_unitCombo);
    m_selectUnitButton = makeButton(QStringLiteral("selectUnitButton"), QStyle::SP_ArrowUp, this);
    form->addRow(QString(), m_selectUnitButton);

    // OK accepts without examining the field, so judging the typed text is left to the caller of
    // pick.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { accept(); });
    connect(m_selectUnitButton, &QPushButton::clicked, this, &EngineeringUnitDialog::selectEngineeringUnit);
    connect(m_categoryCombo, &QComboBox::activated, this, &EngineeringUnitDialog::fillUnits);
    // Captions and categories come last because applyTexts writes to every label, button and combo
    // box created above.
    applyTexts();
}

void EngineeringUnitDialog::applyTexts()
{
    setWindowTitle(m_context.text(441));
    setSubtitle(m_context.text(442));
    m_selectedUnitLabel->setText(m_context.text(443));
    m_newUnitLabel->setText(m_context.text(444));
    m_categoryLabel->setText(m_context.text(445));
    m_unitLabel->setText(m_context.text(446));
    m_selectUnitButton->setText(m_context.text(447));
    m_okButton->setText(m_context.text(448));
    m_cancelButton->setText(m_context.text(449));
    // The old names must go before the new ones are added, or a second call would list each
    // category twice and shift the indexes away from the category numbers.
    m_categoryCombo->clear();
    for (int c = 0; c < bacnet_units::kCategoryCount; ++c)
        m_categoryCombo->addItem(bacnet_units::categoryName(m_context.language, c));
    // Filling an empty combo box makes item 0 current; resetting to -1 leaves the category open.
    m_categoryCombo->setCurrentIndex(-1);
}

void EngineeringUnitDialog::setUnit(const QString &cellText)
{
    m_selectedUnitEdit->setText(cellText);
    // Only the description depends on the parsed number; the field keeps the cell's text
    // unchanged, so OK without an edit returns exactly what came in.
    setDescription(unitNumberOf(cellText));
}

QString EngineeringUnitDialog::selectedUnit() const { return m_selectedUnitEdit->text(); }

std::optional<QString> EngineeringUnitDialog::pick(const QString &cellText)
{
    setUnit(cellText);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return selectedUnit();
}

void EngineeringUnitDialog::showEvent(QShowEvent *event)
{
    // The list is built here and not in the constructor, so each opening matches the category
    // still selected from the last one.
    fillUnits();
    DialogFrame::showEvent(event);
}

void EngineeringUnitDialog::fillUnits()
{
    m_unitCombo->clear();
    for (int unit : bacnet_units::categoryUnits(m_categoryCombo->currentIndex()))
        m_unitCombo->addItem(unitDescription(m_context.language, unit));
    m_unitCombo->setCurrentIndex(m_unitCombo->count() > 0 ? 0 : -1);
}

void EngineeringUnitDialog::selectEngineeringUnit()
{
    const QList<int> units = bacnet_units::categoryUnits(m_categoryCombo->currentIndex());
    const int position = m_unitCombo->currentIndex();
    // Position 0 gives the first unit of the category. Without a selection, as when no category is
    // chosen and the list is empty, the range test fails and 0 is written to the field.
    const int unit = position >= 0 && position < units.size() ? units[position] : 0;
    m_selectedUnitEdit->setText(QString::number(unit));
    setDescription(unit);
}

void EngineeringUnitDialog::setDescription(int unit)
{
    m_unitDescriptionLabel->setText(QStringLiteral("-> ") + unitDescription(m_context.language, unit));
}

} // namespace gw
