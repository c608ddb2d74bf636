// Forward declarations of the asset catalog, for headers that only pass
// handles or refs around.
#pragma once

namespace Assets {

class Catalog;
class Loaders;
class Resources;
class ObjectTemplate;
struct AssetSource;
struct TextAsset;
enum class AssetStatus;
template <class T>
class AssetHandle;
template <class T>
class AssetRef;

}  // namespace Assets
