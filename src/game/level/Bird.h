// cBird: a bird crossing the level screen as decoration. It takes one kind of "GameUI/Birds.xml"
// at random, starts on a random edge of the screen, heads for the centre, turns now and then by a
// random angle, drags its shadow along at a fixed offset, scrolls with the map and leaves once it
// is off the screen. Its registry is cStorage<cBird, 0>, the level's live birds.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Storage.h"
#include "engine/ui/ViewHandle.h"

class cBird : public Engine::cPicture {
public:
    static constexpr const char* DOCUMENT = "GameUI/Birds.xml";

    // The picture with the parent and the shadow as its child, one kind of "GameUI/Birds.xml"
    // read, registered with the level screen's scrolling. The level screen must exist; a document
    // without a kind throws "Error load bird".
    explicit cBird(Engine::cView* _parent = nullptr);
    // Leaves the scrolling while the level screen exists; the shadow goes with the bird.
    ~cBird() override;

    // The document's root: one of its children at random is the kind (picture keys, "Speed",
    // "change_dir_possibility", "rotate_angle", "shadow_offset", the child "Shadow"); then the
    // start on a random edge, the heading for the centre and the screen's bounds.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The picture's step; off the bounds the bird is handed to the deferred deletion; else it flies
    // on, faces its flight, moves its shadow along and turns now and then.
    void process() override;
    // Handed to the deferred deletion.
    virtual void destroyMe();

    Float getSpeed() const { return m_speed; }
    const Engine::Vector2& getDirection() const { return m_direction; }
    void setDirection(const Engine::Vector2& _direction) { m_direction = _direction; }
    Int getChangeDirPossibility() const { return m_changeDirPossibility; }
    Float getRotateAngle() const { return m_rotateAngle; }
    const Engine::Vector2& getShadowOffset() const { return m_shadowOffset; }
    // The screen rectangle the bird lives in: left, top, right, bottom, edges included.
    const Float* getBounds() const { return m_bounds; }
    Engine::cPicture* getShadow() const { return m_shadow.get(); }

private:
    Float m_speed = 0;
    Engine::Vector2 m_direction;
    Int m_changeDirPossibility = 0;
    Float m_rotateAngle = 0;
    Float m_screenWidth = 1024;
    Float m_screenHeight = 768;
    Float m_bounds[4] = {0, 0, 0, 0};
    Engine::cViewHandle<Engine::cPicture> m_shadow;
    Engine::Vector2 m_shadowOffset;
};

using cBirdStorage = Engine::cStorage<cBird, 0>;
