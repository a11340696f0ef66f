// The store of one XML document, seen only by the document's own code: the arena every block, node
// and table of the document comes from, pugixml's tree of a text form, and the index of the records
// of a binary form (where each node's tag and text records lie, and how many nodes its subtree has).
#pragma once

#include "engine/core/XmlNode.h"

#include <pugixml.hpp>

#include <memory_resource>
#include <vector>

namespace Engine {

// One node of the binary form, numbered in document order (the root is 0).
struct sXmlRecord {
    UInt tag;       // offset of the tag record before the node record (the root has none: 0)
    UInt text;      // offset of the text record that closes the node record
    UInt subtree;   // nodes of the subtree, the node itself included
};

struct sXmlStore {
    explicit sXmlStore(std::size_t _expected) : arena(_expected < 1024 ? 1024 : _expected) {}
    ~sXmlStore() {
        for (cXmlNode* node : withExtras) node->~cXmlNode();
    }
    sXmlStore(const sXmlStore&) = delete;
    sXmlStore& operator=(const sXmlStore&) = delete;

    // Room for count objects of the type, uninitialised.
    template <class T>
    T* make(std::size_t _count) {
        return static_cast<T*>(arena.allocate(_count * sizeof(T), alignof(T)));
    }

    std::pmr::monotonic_buffer_resource arena;
    // The text form: pugixml's tree over the text, which lies in the arena.
    pugi::xml_document document;
    // The binary form: the records after the mark, and their index.
    Bool wide = false;
    const char* bytes = nullptr;
    std::size_t size = 0;
    sXmlRecord* records = nullptr;
    UInt recordCount = 0, recordCapacity = 0;
    // Nodes that made a map or list for a query; they are freed with the store.
    std::vector<cXmlNode*> withExtras;
};

} // namespace Engine
