#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;

namespace gw {

// The information box: product, version, configurator and manual codes and
// a link to the maker's web site. Its captions are fixed English texts.
class AboutDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit AboutDialog(const AppContext &context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillVariantFields();

    QLabel *m_logo = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLabel *m_manualLabel = nullptr;
};

} // namespace gw
