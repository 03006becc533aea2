#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace gw {

class UserPrompt;

// The editor of a grid cell that holds several lines (a PEM certificate or
// key): the whole text, a "Load from file…" button, OK and Cancel. Tab moves
// between the controls, Ctrl+Enter is OK and Esc is Cancel.
class TextEditDialog : public QDialog {
    Q_OBJECT
public:
    // `chooseFile` names the file to load, or an empty text when the user
    // chose none; by default a file dialog for `fileFilter` asks.
    TextEditDialog(const QString &title, const QString &text, const QString &fileFilter, UserPrompt &prompt,
                   QWidget *parent = nullptr);

    QString text() const;
    void setFileChooser(std::function<QString()> chooseFile) { m_chooseFile = std::move(chooseFile); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadFromFile();

    UserPrompt &m_prompt;
    QString m_fileFilter;
    QPlainTextEdit *m_edit;
    QPushButton *m_loadButton;
    std::function<QString()> m_chooseFile;
};

} // namespace gw
