// A store of S over a store of T: values are converted on the way in
// (convertTo) and out (convertFrom); deletes, clears and renames pass through.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/save_system/i_data_store.h"

namespace Mirelo::SaveSystem {

template <class T, class S>
class DataStoreAdaptor : public IDataStore<S> {
  public:
    using ConvertFrom = std::function<S(const T&)>;
    using ConvertTo = std::function<T(const S&)>;

    DataStoreAdaptor(std::unique_ptr<IDataStore<T>> inner, ConvertFrom convertFrom,
                     ConvertTo convertTo)
        : _inner(std::move(inner)),
          _convertFrom(std::move(convertFrom)),
          _convertTo(std::move(convertTo)) {
        // Tests the members, as the parameters have been moved from by now. Failing here keeps a
        // null store or an empty function from surfacing later in Load or Save.
        if (!_inner || !_convertFrom || !_convertTo)
            throw std::invalid_argument("DataStoreAdaptor needs a store and both conversions");
    }

    Async::Task<S> Load(const std::string& fileName) override {
        // The inner store's "nothing" value goes through convertFrom too, so that function must
        // accept it, for instance empty bytes from a FileDataStore. The lambda holds a bare this,
        // so the adaptor must still exist when it runs.
        return _inner->Load(fileName).Then([this](const T& data) { return _convertFrom(data); });
    }

    Async::Task<> Save(const std::string& fileName, const S& data) override {
        // Filled by assignment inside the try, so T needs a default constructor.
        T converted;
        try {
            converted = _convertTo(data);
        } catch (...) {
            // A throwing conversion becomes a failed task, and the inner store is not touched.
            return Async::Task<>::FromException(std::current_exception());
        }
        return _inner->Save(fileName, converted);
    }

    Async::Task<> Detele(const std::string& fileName) override { return _inner->Detele(fileName); }
    Async::Task<> ClearAll() override { return _inner->ClearAll(); }
    Async::Task<> Rename(const std::string& fileName, const std::string& newFileName) override {
        return _inner->Rename(fileName, newFileName);
    }

  private:
    std::unique_ptr<IDataStore<T>> _inner;
    ConvertFrom _convertFrom;
    ConvertTo _convertTo;
};

}  // namespace Mirelo::SaveSystem
