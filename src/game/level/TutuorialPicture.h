// cTutuorialPicture: the attack icon over an object under attack. While it is shown and active it
// offers the tutorial's tip 46; its destruction stops the tip that points at it.
#pragma once

#include "engine/ui/Picture.h"

class cTutuorialPicture : public Engine::cPicture {
public:
    static constexpr Int TIP = 46;

    explicit cTutuorialPicture(Engine::cView* _parent = nullptr);
    ~cTutuorialPicture() override;

    // The picture's process, then, while visible and enabled with its parents, the request for
    // the tip.
    void process() override;
};
