// The control instantiated for an image: it advances its own frame animation while its state says
// PlayAnimation, runs its per-frame effects, and offers three callbacks: a function called at the
// start of every process, and effects added whenever it is shown or hidden.
#pragma once

#include "engine/ui/Control.h"

namespace Engine {

class cPicture : public cControl {
public:
    explicit cPicture(cView* _parent = nullptr);
    // The control and the three functions.
    cPicture(const cPicture& _other);
    ~cPicture() override;

    Int getViewType() override { return 2; }
    // The process function, the frame animation, the effects, then the control's process.
    void process() override;
    void loadXML(iXML* _xml_doc) override;

    virtual const fEffect& getOnHide() const { return m_onHide; }
    virtual void setOnHide(const fEffect& _effect) { m_onHide = _effect; }
    virtual const fEffect& getOnShow() const { return m_onShow; }
    virtual void setOnShow(const fEffect& _effect) { m_onShow = _effect; }
    // Called with the picture at the start of every process; its answer is not used.
    virtual const fEffect& getOnProcess() const { return m_onProcess; }
    virtual void setOnProcess(const fEffect& _callback) { m_onProcess = _callback; }

protected:
    void showed() override;
    void hid() override;

private:
    fEffect m_onHide = nullptr;
    fEffect m_onShow = nullptr;
    fEffect m_onProcess = nullptr;
};

} // namespace Engine
