// A signed amount with its resource icon that rises from a point and fades out, then hands itself
// to the deferred deletion: what level objects show wherever goods are paid, asked for or gained.
// Its look is "Effects/FlyingNumber.xml".
#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"

class cFlyingNumber : public Engine::cPicture {
public:
    static constexpr const char* DOCUMENT = "Effects/FlyingNumber.xml";

    // Reads the document, moves to position + "offset" (+ a random offset within "random_radius"
    // when randomize is set: two draws of the generator, x first), takes the depth of a control
    // parent + 1 and shows itself: value > 0 as "+" and the value in the text's own colour, else
    // "-" and −value in the negative colour. icon is the resource, 0 money to 4 iron.
    cFlyingNumber(Engine::cView* _parent, Vector2 _position, Int _value, Int _icon, Bool _randomize);
    ~cFlyingNumber() override;

    // The picture's keys; the text from the child "Number", the icon from the child of "Icons" at
    // the icon index (none when there is no such child or the index is outside 0 to 4); then
    // "offset", "fly_up_dir", "fly_up_time", "random_radius", "DisableTextColor".
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's process, then one step of the flight; when the flight time has run out (or
    // was 0 or less) the number hands itself to the deferred deletion.
    void process() override;

    Engine::cTextLine* getNumberText() const { return m_numberText.get(); }
    Engine::cPicture* getIcon() const { return m_iconPicture.get(); }
    Float getRemainingTime() const { return m_remainingTime; }
    const Vector2& getVelocity() const { return m_velocity; }

private:
    Int m_icon = 0;
    Engine::cViewHandle<Engine::cTextLine> m_numberText;
    Engine::cViewHandle<Engine::cPicture> m_iconPicture;
    Float m_randomRadius = 0;
    Vector2 m_offset;
    // The whole "fly_up_dir" over the flight time, per second.
    Vector2 m_velocity;
    Float m_fadeRate = 0;
    Float m_remainingTime = 1;
    // The whole distance of the flight.
    Vector2 m_flyUpDir{0, 1};
    DXColor m_negativeColor{0xFFFF6060u};
    Bool m_done = false;
};
