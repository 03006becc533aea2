#pragma once

#include <functional>

namespace gw {

// A dialog made on its first use and kept for the rest of the run, so the
// window starts without building (and decoding the pictures of) dialogs it
// may never open. Its parent widget owns it once made.
template <typename Dialog> class OnFirstUse {
public:
    void setMaker(std::function<Dialog *()> make) { m_make = std::move(make); }

    Dialog *get()
    {
        if (!m_dialog)
            m_dialog = m_make();
        return m_dialog;
    }
    Dialog *operator->() { return get(); }

    // Makes it now when the variant has it (a maker was set).
    void make()
    {
        if (m_make)
            get();
    }
    // A dialog not made yet takes the texts of the language when it is.
    void applyTextsIfMade()
    {
        if constexpr (requires(Dialog & d) { d.applyTexts(); })
            if (m_dialog)
                m_dialog->applyTexts();
    }

private:
    std::function<Dialog *()> m_make;
    Dialog *m_dialog = nullptr;
};

} // namespace gw
