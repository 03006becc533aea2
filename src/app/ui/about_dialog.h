#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;

namespace gw {

// The information box: product, version, configurator and manual codes and
// a link to the maker's web site. Its captions are fixed English texts.
class TFAbout : public DialogFrame {
    Q_OBJECT
public:
    explicit TFAbout(const Comon &comon, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillVariantFields();

    QLabel *m_logo = nullptr;
    QLabel *L_Description = nullptr;
    QLabel *L_Version = nullptr;
    QLabel *L_Code = nullptr;
    QLabel *L_Document = nullptr;
};

} // namespace gw
