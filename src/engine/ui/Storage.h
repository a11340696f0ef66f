// cStorage<T, _Id>: an instance registry. A class derived from a view class T whose objects are
// registered, from the end of their construction to the start of their destruction, in one static
// set per instantiation, so that level-wide queries can walk all live objects of a class. The set
// is ordered by the views' creation serials: walks repeat exactly from run to run.
#pragma once

#include "engine/core/Types.h"

#include <map>
#include <utility>
#include <vector>

namespace Engine {

template <class T, int _Id = 0>
class cStorage : public T {
public:
    using STORAGE = std::map<LongLong, T*>;

    // T built with the same arguments, then the object inserted.
    template <class... Args>
    explicit cStorage(Args&&... _args) : T(std::forward<Args>(_args)...) {
        storage()[this->getSerial()] = this;
    }
    // The object erased (it has one entry, under its serial), then T destroyed.
    ~cStorage() override {
        STORAGE& set = storage();
        auto it = set.find(this->getSerial());
        if (it != set.end() && it->second == static_cast<T*>(this)) set.erase(it);
    }

    // The live objects, by creation serial.
    static STORAGE& storage() {
        static STORAGE s_storage;
        return s_storage;
    }
    // A copy of the registry in its order, for a walk that may create or destroy members.
    static std::vector<T*> snapshot() {
        std::vector<T*> out;
        out.reserve(storage().size());
        for (const auto& entry : storage()) out.push_back(entry.second);
        return out;
    }
};

} // namespace Engine
