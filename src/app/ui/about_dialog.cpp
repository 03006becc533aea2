/*
 * Builds a modal information box on DialogFrame without its title panel. The constructor creates
 * the labels and fillVariantFields writes the variant's texts into them, once at construction and
 * again whenever the dialog is shown. The logo and the web label both lead to the variant's home
 * page, the logo through an event filter and the label through its own link handling.
 */
#include "app/ui/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace gw {

namespace {

// The text can be selected with the mouse, so a user can copy a version or code. The parent owns
// the label.
QLabel *fieldLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const AppContext &context, QWidget *parent)
    : DialogFrame(context, QStringLiteral("aboutDialog"), parent, TitlePanel::Hidden)
{
    setWindowTitle(QStringLiteral("About..."));

    m_logo = new QLabel(QStringLiteral("V"), this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedSize(72, 72);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0); color: white; font-size: 36pt;"
                                         "font-weight: bold; border-radius: 8px;"));
    // A QLabel has no clicked signal, so this dialog watches the logo's events itself; see
    // eventFilter.
    m_logo->installEventFilter(this);

    auto *heading = new QLabel(QStringLiteral("Veltra Configurator"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    m_descriptionLabel = fieldLabel(QStringLiteral("descriptionLabel"), this);
    m_versionLabel = fieldLabel(QStringLiteral("versionLabel"), this);
    m_codeLabel = fieldLabel(QStringLiteral("codeLabel"), this);
    m_manualLabel = fieldLabel(QStringLiteral("manualLabel"), this);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Version :"), this), 0, 0);
    fields->addWidget(m_versionLabel, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Software Code : "), this), 1, 0);
    fields->addWidget(m_codeLabel, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Document Code :"), this), 2, 0);
    fields->addWidget(m_manualLabel, 2, 1);
    // Spare width goes to the values, which keeps the captions next to them.
    fields->setColumnStretch(1, 1);

    auto *web = new QLabel(this);
    web->setObjectName(QStringLiteral("webLink"));
    web->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(context.variant.homePageLink(), Variant::makerHost()));
    // The label opens the link in the system's browser by itself, so no slot is connected.
    web->setOpenExternalLinks(true);

    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(m_descriptionLabel);
    text->addSpacing(8);
    text->addLayout(fields);
    text->addSpacing(8);
    text->addWidget(web);

    auto *row = new QHBoxLayout;
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(text, 1);
    body()->addLayout(row);

    QPushButton *ok = addButton(QStringLiteral("okButton"), QStyle::SP_DialogOkButton);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Must follow the creation of the four labels, which it uses without a null check.
    fillVariantFields();
}

void AboutDialog::fillVariantFields()
{
    const Variant &v = m_context.variant;
    m_descriptionLabel->setText(v.aboutDescription());
    m_versionLabel->setText(v.version());
    m_codeLabel->setText(v.configuratorCode());
    m_manualLabel->setText(v.manualCode());
}

// m_context is a reference, so the texts are read afresh here and a dialog kept between two
// showings does not display old ones. They are set before the base class centres the window.
void AboutDialog::showEvent(QShowEvent *event)
{
    fillVariantFields();
    DialogFrame::showEvent(event);
}

// Acts on the release of any mouse button over the logo and returns true, so the label does not
// see that event. Everything else takes the base class's path unchanged.
bool AboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(m_context.variant.homePageLink()));
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

} // namespace gw
