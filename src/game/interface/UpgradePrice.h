// cUpgradePrice: the price a way point shows beside a dragged road plan: a price list over a
// background picture, mirrored so that it points toward the spot it describes, with an optional
// caption. The background shows only while the list has something to show.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/Picture.h"
#include "engine/ui/TextLine.h"
#include "engine/ui/ViewHandle.h"
#include "game/interface/PriceList.h"

class cUpgradePrice : public cPriceList {
public:
    // The background is a new child of the list; no caption.
    explicit cUpgradePrice(Engine::cView* _parent = nullptr);
    ~cUpgradePrice() override;

    // The list's keys and items, then the background from "Background" (hidden, its size kept)
    // and, only with a child "Text", the caption: a text line on the background.
    void loadXML(Engine::iXML* _xml_doc) override;
    // The list's layout, then the background shown while the total is not 0 and hidden at 0.
    void updateView();
    // The list's smart position, then the background mirrored by the quadrant: drawn as loaded
    // for a point in the upper right quarter, flipped on the axes that differ for the others.
    void setSmartPosition(const Engine::Vector2& _point) override;

    Engine::cPicture* getBackground() const { return m_background.get(); }
    const Engine::Vector2& getBackgroundSize() const { return m_backgroundSize; }
    // The caption while it lives; none without "Text".
    Engine::cTextLine* getCaption() const { return m_caption.get(); }

private:
    Engine::cViewHandle<Engine::cPicture> m_background;
    Engine::Vector2 m_backgroundSize;
    Engine::cViewHandle<Engine::cTextLine> m_caption;
};
