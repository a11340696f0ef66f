// A picture effect whose look comes from an effect document; its creator keeps it and shows or
// hides it while an action lasts (a man building a road, a fence rising, an upgrade running).
#pragma once

#include "engine/ui/Picture.h"

class cSimpleEffect : public Engine::cPicture {
public:
    // A picture under the parent, read from the document at the path; a missing document fails
    // with the file layer's message and leaves no view.
    cSimpleEffect(Engine::cView* _parent, const String& _path);
    ~cSimpleEffect() override;

    // The picture's keys.
    void loadXML(Engine::iXML* _xml_doc) override;
};
