#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace gw {

class UserPrompt;

// A field that holds several lines (a PEM key or certificate) in one line of
// the form: its summary, read-only, and "Edit…", which opens the whole text
// with "Load from file…". Enter and F2 in the summary open it too.
class TextField : public QWidget {
    Q_OBJECT
public:
    TextField(const QString &objectName, const QString &title, UserPrompt &prompt, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Names the file "Load from file…" reads; a file dialog by default.
    void setFileChooser(std::function<QString()> chooseFile) { m_chooseFile = std::move(chooseFile); }
    // Opens the editor of the whole text; a changed text replaces the field's.
    void edit();

signals:
    void textChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSummary();

    QString m_title;
    UserPrompt &m_prompt;
    QString m_text;
    QLineEdit *m_summary;
    QPushButton *m_editButton;
    std::function<QString()> m_chooseFile;
};

} // namespace gw
