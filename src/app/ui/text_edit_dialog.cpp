#include "app/ui/text_edit_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/user_prompt.h"
#include "app/xml_file.h"

namespace gw {

namespace {

// A certificate or key file is a few kilobytes; a megabyte is no such file.
constexpr FileSizeLimit kTextFileLimit{kMebibyte, "a certificate or key file"};

} // namespace

TextEditDialog::TextEditDialog(const QString &title, const QString &text, const QString &fileFilter, UserPrompt &prompt,
                               QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_fileFilter(fileFilter), m_edit(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("textEditDialog"));
    setWindowTitle(title);
    m_edit->setObjectName(QStringLiteral("textEdit"));
    m_edit->setPlainText(text);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setTabChangesFocus(true);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_loadButton = buttons->addButton(QStringLiteral("Load from file\u2026"), QDialogButtonBox::ActionRole);
    m_loadButton->setObjectName(QStringLiteral("loadFromFileButton"));
    m_loadButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_loadButton, &QPushButton::clicked, this, &TextEditDialog::loadFromFile);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(640, 420);
}

void TextEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
}

QString TextEditDialog::text() const { return m_edit->toPlainText(); }

void TextEditDialog::loadFromFile()
{
    const QString path = m_chooseFile
                             ? m_chooseFile()
                             : QFileDialog::getOpenFileName(this, m_loadButton->text(), QString(), m_fileFilter);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (const FileResult read = readWholeFile(path, bytes, kTextFileLimit); !read) {
        m_prompt.error(read.message);
        return;
    }
    m_edit->setPlainText(QString::fromUtf8(bytes));
}

} // namespace gw
