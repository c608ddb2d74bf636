// Loaders: how a file becomes an asset of a C++ type, for the whole process.
// The catalog and resources look a type's loader up in this order:
//   1. one registered here (Register<T>), e.g. sprite sheets or audio clips
//      from the modules that own those types;
//   2. T's own `static std::shared_ptr<T> LoadAsset(const AssetSource&)`,
//      with `static constexpr LoaderOptions AssetLoaderOptions` when the
//      defaults do not fit;
//   3. for a JSON record (platform/json field tables): the file read as JSON
//      into a default-constructed T (data assets).
// Anything else fails its load with an AssetLoadError saying no loader is
// known. A loader runs on the main thread; what it throws fails that load
// only. Registration is thread-safe; registering a type again replaces it.
//
//   Assets::Loaders::Register<AudioSet>([](const Assets::AssetSource& s) {
//       return std::make_shared<AudioSet>(DecodeAudioSet(s.ReadText(), s));
//   });
//   // The sprite "icon" of the sheet "island_1_ui" under the key "island_1_ui[icon]":
//   Assets::Loaders::RegisterSubAsset<SpriteSheet, Sprite>(
//       [](SpriteSheet& sheet, std::string_view name) { return sheet.Find(name); });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/engine/object.h"
#include "platform/json/json.h"

namespace Assets {

struct LoaderOptions {
    // False for assets that are not files (object templates): the loader is
    // called with an empty path and decides itself whether the key exists.
    bool needsFile = true;
    // Whether keys of the form "key[name]" are accepted.
    bool subAssets = false;
};

namespace Detail {

struct ErasedLoader {
    std::function<std::shared_ptr<void>(const AssetSource&)> load;
    LoaderOptions options;
    std::string typeName;
};

void RegisterErased(std::type_index type, ErasedLoader loader);
bool UnregisterErased(std::type_index type);
std::optional<ErasedLoader> FindErased(std::type_index type);

template <class T>
concept HasOwnLoader = requires(const AssetSource& source) {
    { T::LoadAsset(source) } -> std::convertible_to<std::shared_ptr<T>>;
};

// A JSON or mapping error of a data asset, as a load error naming the key.
[[noreturn]] void ThrowJsonLoadError(const AssetSource& source, std::string_view typeName,
                                     const std::exception& error);

template <class T>
std::shared_ptr<T> LoadJsonRecord(const AssetSource& source) {
    std::string text = source.ReadText();
    auto asset = std::make_shared<T>();
    try {
        Json::ReadInto(Json::Parse(text), *asset);
    } catch (const Json::JsonError& error) {
        ThrowJsonLoadError(source, Engine::TypeName<T>(), error);
    }
    return asset;
}

}  // namespace Detail

class Loaders {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const AssetSource&)>;

    template <class T>
    static void Register(Loader<T> loader, LoaderOptions options = {}) {
        Detail::RegisterErased(
            typeid(T),
            Detail::ErasedLoader{[loader = std::move(loader)](const AssetSource& source) {
                                     return std::shared_ptr<void>(loader(source));
                                 },
                                 options, Engine::TypeName<T>()});
    }

    // T is found by name inside an asset of type Container: the key
    // "container_key[name]" loads the container through its own loader and
    // picks `select(container, name)`; null means no such sub-asset. The
    // result keeps its container alive.
    template <class Container, class T>
    static void RegisterSubAsset(std::function<T*(Container&, std::string_view name)> select) {
        Register<T>(
            [select = std::move(select)](const AssetSource& source) -> std::shared_ptr<T> {
                if (source.subAsset.empty())
                    throw AssetLoadError(source.key, Engine::TypeName<T>(),
                                         "it is a part of a " + Engine::TypeName<Container>() +
                                             "; name it as 'key[name]'");
                AssetSource whole = source;
                whole.key = source.mainKey;
                whole.subAsset.clear();
                std::shared_ptr<Container> container = Load<Container>(whole);
                T* part = select(*container, source.subAsset);
                if (!part)
                    throw AssetNotFoundError(
                        source.key, "the " + Engine::TypeName<Container>() + " '" + source.mainKey +
                                        "' has no part named '" + source.subAsset + "'");
                return std::shared_ptr<T>(container, part);
            },
            LoaderOptions{.needsFile = true, .subAssets = true});
    }

    template <class T>
    static bool Unregister() {
        return Detail::UnregisterErased(typeid(T));
    }

    // The loader of T by the order above; nullopt when T has none.
    template <class T>
    static std::optional<Detail::ErasedLoader> Find() {
        if (auto registered = Detail::FindErased(typeid(T))) return registered;
        if constexpr (Detail::HasOwnLoader<T>) {
            LoaderOptions options;
            if constexpr (requires { T::AssetLoaderOptions; }) options = T::AssetLoaderOptions;
            return Detail::ErasedLoader{[](const AssetSource& source) {
                                            return std::shared_ptr<void>(T::LoadAsset(source));
                                        },
                                        options, Engine::TypeName<T>()};
        } else if constexpr (Json::Record<T>) {
            return Detail::ErasedLoader{
                [](const AssetSource& source) {
                    return std::shared_ptr<void>(Detail::LoadJsonRecord<T>(source));
                },
                LoaderOptions{}, Engine::TypeName<T>()};
        } else {
            return std::nullopt;
        }
    }

    // Runs T's loader on a source at once, outside any catalog (for loaders
    // built on other loaders). Throws AssetLoadError when T has no loader or
    // the loader gives nothing.
    template <class T>
    static std::shared_ptr<T> Load(const AssetSource& source) {
        auto loader = Find<T>();
        if (!loader)
            throw AssetLoadError(source.key, Engine::TypeName<T>(), "no loader is known for it");
        auto asset = loader->load(source);
        if (!asset) throw AssetLoadError(source.key, loader->typeName, "its loader gave nothing");
        return std::static_pointer_cast<T>(asset);
    }
};

}  // namespace Assets
