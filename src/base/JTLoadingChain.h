// The documents whose header load is running, outermost first. A partition
// must not open (or adopt the tree of) a file on this chain: the nested
// load would never end, or the adopted tree would contain itself.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ZUNOFilePath.h"

class ZUNOJTDocument;

namespace jt {

class LoadingChain {
public:
  // On the chain while alive; loads nest, so entries leave in reverse order.
  class Entry {
  public:
    Entry(const ZUNOJTDocument* document, const ZUNOFilePath& path) {
      Links().emplace_back(document, path.Canonical());
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { Links().pop_back(); }
  };

  static bool Contains(const ZUNOJTDocument* document) {
    const auto& links = Links();
    return std::any_of(links.begin(), links.end(), [&](const Link& l) { return l.first == document; });
  }
  // Whether the path names the file of a document on the chain.
  static bool ContainsFile(const ZUNOFilePath& path) {
    std::string canonical = path.Canonical();
    if (canonical.empty()) return false;
    const auto& links = Links();
    return std::any_of(links.begin(), links.end(), [&](const Link& l) { return l.second == canonical; });
  }

private:
  using Link = std::pair<const ZUNOJTDocument*, std::string>;
  // Loads run on the host's thread, one chain at a time.
  static std::vector<Link>& Links() {
    static std::vector<Link> links;
    return links;
  }
};

}  // namespace jt
