// Saves a registry key (values and subkeys) of the shared Wine prefix and
// puts it back as it was, so tests can change the real key.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace regtest {

class KeySnapshot {
 public:
  KeySnapshot(HKEY root, std::string path);
  ~KeySnapshot();  // restores
  KeySnapshot(const KeySnapshot&) = delete;
  KeySnapshot& operator=(const KeySnapshot&) = delete;
  void Restore() const;

 private:
  struct Value {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
  };
  struct Node {
    std::vector<Value> values;
    std::vector<std::pair<std::string, Node>> subkeys;
  };
  static Node Read(HKEY key);
  static void Write(HKEY key, const Node& node);

  HKEY root_;
  std::string path_;
  bool existed_ = false;
  Node node_;
};

// Small helpers on HKEY_CURRENT_USER\path.
bool KeyExists(const std::string& path);
void DeleteKey(const std::string& path);
// Creates the key if needed and stores raw data under name.
void WriteRaw(const std::string& path, const std::string& name, DWORD type, const void* data,
              DWORD size);
void WriteDword(const std::string& path, const std::string& name, DWORD value);
struct RawValue {
  bool exists = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};
RawValue ReadRaw(const std::string& path, const std::string& name);
// Lets everyone open the key with the given rights only (Wine checks them).
void GrantOnly(const std::string& path, REGSAM rights);
// Takes the access list off again (the owner may always do that).
void ResetAccess(const std::string& path);

}  // namespace regtest
