#include "app/ui/about_dialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/comon.h"

namespace gw {

namespace {

QLabel *fieldLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TFAbout::TFAbout(const Comon &comon, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFAbout"), parent, TitlePanel::Hidden)
{
    setWindowTitle(QStringLiteral("About..."));

    m_logo = new QLabel(QStringLiteral("V"), this);
    m_logo->setObjectName(QStringLiteral("Img_Logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFixedSize(72, 72);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 0); color: white; font-size: 36pt;"
                                         "font-weight: bold; border-radius: 8px;"));
    m_logo->installEventFilter(this);

    auto *heading = new QLabel(QStringLiteral("Veltra Configurator"), this);
    heading->setObjectName(QStringLiteral("L_Heading"));
    heading->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    L_Description = fieldLabel(QStringLiteral("L_Description"), this);
    L_Version = fieldLabel(QStringLiteral("L_Version"), this);
    L_Code = fieldLabel(QStringLiteral("L_Code"), this);
    L_Document = fieldLabel(QStringLiteral("L_Document"), this);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Version :"), this), 0, 0);
    fields->addWidget(L_Version, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Software Code : "), this), 1, 0);
    fields->addWidget(L_Code, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Document Code :"), this), 2, 0);
    fields->addWidget(L_Document, 2, 1);
    fields->setColumnStretch(1, 1);

    auto *web = new QLabel(this);
    web->setObjectName(QStringLiteral("L_Web"));
    web->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(comon.variant.homePageLink(), Variant::makerHost()));
    web->setOpenExternalLinks(true);

    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(L_Description);
    text->addSpacing(8);
    text->addLayout(fields);
    text->addSpacing(8);
    text->addWidget(web);

    auto *row = new QHBoxLayout;
    row->addWidget(m_logo, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(text, 1);
    body()->addLayout(row);

    QPushButton *ok = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    fillVariantFields();
}

void TFAbout::fillVariantFields()
{
    const Variant &v = m_comon.variant;
    L_Description->setText(v.aboutDescription());
    L_Version->setText(v.version());
    L_Code->setText(v.configuratorCode());
    L_Document->setText(v.manualCode());
}

void TFAbout::showEvent(QShowEvent *event)
{
    fillVariantFields();
    DialogFrame::showEvent(event);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(m_comon.variant.homePageLink()));
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

} // namespace gw
