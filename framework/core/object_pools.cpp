/*
 * Finds a class's pool by its type for the templates of SuperObjectPool, or raises an Error.
 */
#include "framework/core/object_pools.h"

#include "engine/reflect/type.h"

namespace tarvo {

SinglePool& SuperObjectPool::PoolOf(const std::type_info& type) {
    const auto pool = pools_.find(type);
    if (pool == pools_.end()) throw Error("there is no pool of " + ClassNameOf(type));
    return pool->second;
}

}  // namespace tarvo
