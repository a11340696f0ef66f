// The progress bar of level objects: the engine's bar with a back picture, read from the child
// "Back" and kept as a child of the bar, so it follows every later move and dies with the bar.
#pragma once

#include "engine/ui/ProgressFloat.h"
#include "engine/ui/ViewHandle.h"

class cProgressFloatExt : public Engine::cProgressFloat {
public:
    // A bar without a back; a parent is optional (a store's or a unit's bar has none).
    explicit cProgressFloatExt(Engine::cView* _parent = nullptr);
    ~cProgressFloatExt() override;

    // The bar's keys; then, with a child "Back", the back as a picture under the bar, moved by the
    // bar's position and turned by its angle. Without "Back" it is a plain bar.
    void loadXML(Engine::iXML* _xml_doc) override;

    Engine::cPicture* getBack() const { return m_back.get(); }

private:
    // A child of the bar.
    Engine::cViewHandle<Engine::cPicture> m_back;
};
