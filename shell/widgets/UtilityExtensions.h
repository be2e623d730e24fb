#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Shared helpers of the components.
namespace UtilityExtensions {

// The components of type T on the direct children of the component's
// object, child by child in child order; the object itself and deeper
// descendants are not searched.
template <class T>
std::vector<T*> GetComponentsOnlyInChildren(const eng::Component& script) {
    std::vector<T*> out;
    const eng::Object& o = script.object();
    for (size_t i = 0; i < o.childCount(); ++i)
        for (T* t : o.child(i)->template getComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace UtilityExtensions
