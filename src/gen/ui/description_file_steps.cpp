#include "gen/ui/description_file_steps.h"

#include <QDateTime>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "gen/eds_generator.h"
#include "gen/gsd_generator.h"
#include "gen/gsdml_generator.h"

namespace gw {

namespace {

// A save dialog in the project folder that replaces a file without asking,
// as the generators always have; empty for Cancel.
QString askSaveFileName(QWidget *parent, const QString &folder, const QString &filter, const QString &suffix,
                        const QString &proposedName = {})
{
    QFileDialog dialog(parent, QString(), proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// Says what was written and where, or why nothing was.
void reportWritten(UserPrompt &prompt, const FileResult &result, const QString &path)
{
    if (!result)
        prompt.error(result.message);
    else
        prompt.information(gsdml_generator::createdMessage(QFileInfo(path).fileName(),
                                                           QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

} // namespace

ProfinetFileNameDialog::ProfinetFileNameDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("profinetFileNameDialog"), parent), m_prompt(prompt)
{
    // The labels are created without text. Captions get theirs from applyTexts(), the two fixed
    // parts theirs from ask(), because the second one depends on the date.
    m_selectLabel = new QLabel(this);
    m_selectLabel->setObjectName(QStringLiteral("selectLabel"));
    body()->addWidget(m_selectLabel);
    auto *grid = new QGridLayout;
    m_fixedPart1Caption = new QLabel(this);
    m_userPartCaption = new QLabel(this);
    m_fixedPart2Caption = new QLabel(this);
    m_fixedPart1 = new QLabel(this);
    m_fixedPart1->setObjectName(QStringLiteral("fixedPart1"));
    m_userPartEdit = new QLineEdit(this);
    m_userPartEdit->setObjectName(QStringLiteral("userPartEdit"));
    m_fixedPart2 = new QLabel(this);
    m_fixedPart2->setObjectName(QStringLiteral("fixedPart2"));
    grid->addWidget(m_fixedPart1Caption, 0, 0);
    grid->addWidget(m_userPartCaption, 0, 1);
    grid->addWidget(m_fixedPart2Caption, 0, 2);
    grid->addWidget(m_fixedPart1, 1, 0);
    grid->addWidget(m_userPartEdit, 1, 1);
    grid->addWidget(m_fixedPart2, 1, 2);
    body()->addLayout(grid);
    // The buttons must exist before applyTexts() sets their texts, so this call comes first. OK
    // goes through confirm() so that a refused name does not close the dialog.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    applyTexts();
}

void ProfinetFileNameDialog::applyTexts()
{
    setWindowTitle(m_context.text(108));
    setSubtitle(m_context.text(109));
    m_selectLabel->setText(m_context.text(110));
    m_fixedPart1Caption->setText(m_context.text(111));
    m_userPartCaption->setText(m_context.text(112));
    m_fixedPart2Caption->setText(m_context.text(113));
    m_okButton->setText(m_context.text(114));
    m_cancelButton->setText(m_context.text(115));
}

// The caller keeps one dialog object and runs it repeatedly, hence the cleared edit field. Pass
// the same date to fileName() afterwards, or the file is named differently from what was shown.
int ProfinetFileNameDialog::ask(const QDate &date)
{
    m_fixedPart1->setText(gsdml_generator::fixedPart1());
    m_fixedPart2->setText(gsdml_generator::fixedPart2(date));
    m_userPartEdit->clear();
    return exec();
}

QString ProfinetFileNameDialog::userPart() const { return m_userPartEdit->text(); }

// Reaching accept() is the sign that the user part passed both checks. A refusal returns early,
// which leaves the dialog open with the typed text still in place for correction.
void ProfinetFileNameDialog::confirm()
{
    if (const std::optional<int> failure = gsdml_generator::userPartFailure(userPart())) {
        m_prompt.error(m_context.text(*failure));
        return;
    }
    // The name is later joined to a folder with QDir::filePath(), where a separator in the user
    // part would be read as a further path level.
    if (gsdml_generator::hasPathCharacters(userPart())) {
        m_prompt.error(QStringLiteral("Error! The characters / \\ : * ? \" < > | are not admitted"));
        return;
    }
    accept();
}

void runGsdFileStep(QWidget *parent, const AppContext &context, UserPrompt &prompt)
{
    const QString chosen = askSaveFileName(parent, context.projectDir,
                                           QStringLiteral("Generic Station Description (*.gsd)"), QStringLiteral("gsd"));
    if (!chosen.isEmpty())
        reportWritten(prompt,
                      gsd_generator::write(context.files.commParameters, chosen, Variant::deviceDescriptionSettings()),
                      chosen);
}

void runEdsFileStep(QWidget *parent, const AppContext &context, UserPrompt &prompt)
{
    // Proposed under the name the file gives itself.
    const QString chosen = askSaveFileName(parent, context.projectDir, QStringLiteral("Electronic Data Sheet (*.eds)"),
                                           QStringLiteral("eds"), eds_generator::fileName());
    if (!chosen.isEmpty())
        reportWritten(prompt,
                      eds_generator::write(context.files.pdoAccess, context.files.sdoServerAccess, chosen,
                                           QDateTime::currentDateTime(), Variant::deviceDescriptionSettings()),
                      chosen);
}

void runGsdmlStep(QWidget *parent, const AppContext &context, UserPrompt &prompt, ProfinetFileNameDialog &nameDialog)
{
    // The project is read first: a network that cannot be described asks
    // for nothing.
    const gsdml_generator::ProjectLoad load = gsdml_generator::readProject(context.files.commParameters,
                                                                           context.files.network, context.variant);
    if (!load.result) {
        prompt.error(load.result.message);
        return;
    }
    const QDate today = QDate::currentDate();
    if (nameDialog.ask(today) != QDialog::Accepted)
        return;
    const QString name = gsdml_generator::fileName(nameDialog.userPart(), today);
    QFileDialog dialog(parent, QString(), QDir(context.projectDir).filePath(name),
                       QStringLiteral("PROFINET XML (%1)").arg(name));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only the folder of the chosen path counts; the name is the computed one.
    const QString folder = QFileInfo(dialog.selectedFiles().first()).absolutePath();
    const QString path = QDir(folder).filePath(name);
    if (const FileResult saved = saveNamedFile(
            path, gsdml_generator::fileBytes(load.project, Variant::deviceDescriptionSettings()), context.projectDir);
        !saved) {
        prompt.error(saved.message);
        return;
    }
    prompt.information(gsdml_generator::createdMessage(name, QDir::toNativeSeparators(folder)));
}

} // namespace gw
