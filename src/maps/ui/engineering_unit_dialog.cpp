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
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("unitSearchEdit"));
    m_searchEdit->setPlaceholderText(QStringLiteral("Search the units by name"));
    m_searchEdit->setClearButtonEnabled(true);
    form->addRow(QString(), m_searchEdit);
    m_unitLabel = new QLabel(this);
    m_unitCombo = new QComboBox(this);
    m_unitCombo->setObjectName(QStringLiteral("unitCombo"));
    m_unitCombo->setMinimumContentsLength(32);
    form->addRow(m_unitLabel, m_unitCombo);
    m_selectUnitButton = makeButton(QStringLiteral("selectUnitButton"), QStyle::SP_ArrowUp, this);
    form->addRow(QString(), m_selectUnitButton);

    // OK takes a unit chosen in the lists even when Select was not pressed;
    // a number typed after that choice wins.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] {
        if (m_listChoicePending)
            selectEngineeringUnit();
        accept();
    });
    connect(m_selectUnitButton, &QPushButton::clicked, this, &EngineeringUnitDialog::selectEngineeringUnit);
    connect(m_categoryCombo, &QComboBox::activated, this, [this] {
        m_searchEdit->clear();
        fillUnits();
        m_listChoicePending = m_unitCombo->currentIndex() >= 0;
    });
    connect(m_unitCombo, &QComboBox::activated, this, [this] { m_listChoicePending = true; });
    connect(m_searchEdit, &QLineEdit::textEdited, this, [this] {
        fillUnits();
        m_listChoicePending = !m_searchEdit->text().isEmpty() && m_unitCombo->currentIndex() >= 0;
    });
    connect(m_selectedUnitEdit, &QLineEdit::textEdited, this, [this] { m_listChoicePending = false; });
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
    setDescription(unitNumberOf(cellText));
    m_searchEdit->clear();
    m_listChoicePending = false;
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

// The units of the chosen category, or, while a search text is typed, the
// units of every category whose name holds it.
void EngineeringUnitDialog::fillUnits()
{
    m_unitCombo->clear();
    const QString search = m_searchEdit->text().trimmed();
    QList<int> units;
    if (search.isEmpty()) {
        units = bacnet_units::categoryUnits(m_categoryCombo->currentIndex());
    } else {
        for (int c = 0; c < bacnet_units::kCategoryCount; ++c)
            for (int unit : bacnet_units::categoryUnits(c))
                if (unitDescription(m_context.language, unit).contains(search, Qt::CaseInsensitive))
                    units << unit;
    }
    for (int unit : units)
        m_unitCombo->addItem(unitDescription(m_context.language, unit), unit);
    m_unitCombo->setCurrentIndex(m_unitCombo->count() > 0 ? 0 : -1);
}

void EngineeringUnitDialog::selectEngineeringUnit()
{
    const int unit = m_unitCombo->currentIndex() >= 0 ? m_unitCombo->currentData().toInt() : 0;
    m_selectedUnitEdit->setText(QString::number(unit));
    setDescription(unit);
    m_listChoicePending = false;
}

void EngineeringUnitDialog::setDescription(int unit)
{
    m_unitDescriptionLabel->setText(QStringLiteral("-> ") + unitDescription(m_context.language, unit));
}

} // namespace gw
