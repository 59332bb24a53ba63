/*
 * Copies a registry key into memory as a tree of values and subkeys, and puts it back by deleting
 * the present key and writing the copy. The helpers below it prepare, read and restrict keys under
 * HKEY_CURRENT_USER. Deleting goes through ResetAccess first, because rights narrowed by GrantOnly
 * could otherwise stop it. DeleteKey, WriteRaw and GrantOnly throw on failure, while Restore
 * passes over errors.
 */
#include "support/registry_snapshot.h"

#include <aclapi.h>

#include <stdexcept>

namespace regtest {

// A key that isn't there leaves existed_ false, and Restore then removes whatever a test has
// created at that path.
KeySnapshot::KeySnapshot(HKEY root, std::string path) : root_(root), path_(std::move(path)) {
  HKEY key;
  if (RegOpenKeyExA(root_, path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    existed_ = true;
    node_ = Read(key);
    RegCloseKey(key);
  }
}

KeySnapshot::~KeySnapshot() { Restore(); }

KeySnapshot::Node KeySnapshot::Read(HKEY key) {
  Node node;
  for (DWORD i = 0;; ++i) {
    // Room for the longest value name the registry allows, 16383 characters, and its terminator.
    char name[16384];
    DWORD nameLen = sizeof name, type = 0, size = 0;
    if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      break;
    Value v{name, type, std::vector<BYTE>(size)};
    // The first call asked only for the data size and left nameLen at the name's length without
    // the terminator. For "Mode" that is 4, too small for the 5 characters the second call writes,
    // so it is set back.
    nameLen = sizeof name;
    RegEnumValueA(key, i, name, &nameLen, nullptr, &type, v.data.data(), &size);
    v.data.resize(size);
    node.values.push_back(std::move(v));
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD nameLen = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    HKEY sub;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
    node.subkeys.emplace_back(name, Read(sub));
    RegCloseKey(sub);
  }
  return node;
}

// Only adds and overwrites; values not in node stay. Restore therefore deletes the key before
// calling it.
void KeySnapshot::Write(HKEY key, const Node& node) {
  for (const Value& v : node.values)
    RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(),
                   static_cast<DWORD>(v.data.size()));
  for (const auto& [name, sub] : node.subkeys) {
    HKEY k;
    if (RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) ==
        ERROR_SUCCESS) {
      Write(k, sub);
      RegCloseKey(k);
    }
  }
}

void KeySnapshot::Restore() const {
  // ResetAccess works under HKEY_CURRENT_USER only, so for another root it would touch a different
  // key.
  if (root_ == HKEY_CURRENT_USER) ResetAccess(path_);
  RegDeleteTreeA(root_, path_.c_str());
  // RegDeleteKeyA refuses a key that has subkeys, so the tree goes first. If that already took the
  // key itself, this call fails harmlessly.
  RegDeleteKeyA(root_, path_.c_str());
  if (!existed_) return;
  HKEY key;
  if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) == ERROR_SUCCESS) {
    Write(key, node_);
    RegCloseKey(key);
  }
}

// False means the key could not be opened for reading, which also happens when GrantOnly has
// withheld that right.
bool KeyExists(const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

void DeleteKey(const std::string& path) {
  ResetAccess(path);
  RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
  // The results above are not checked; the key's absence is what counts, so deleting a missing key
  // succeeds.
  if (KeyExists(path)) throw std::runtime_error("cannot delete " + path);
}

// type, data and size are stored as given, with no check that they agree, so malformed values can
// be written too. For strings, size is in bytes and should include the terminator if one is
// wanted.
void WriteRaw(const std::string& path, const std::string& name, DWORD type, const void* data,
              DWORD size) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    throw std::runtime_error("cannot create " + path);
  const LONG r = RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  // Closed before the check, so the throw leaks no handle.
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) throw std::runtime_error("cannot write " + name);
}

void WriteDword(const std::string& path, const std::string& name, DWORD value) {
  WriteRaw(path, name, REG_DWORD, &value, sizeof value);
}

RawValue ReadRaw(const std::string& path, const std::string& name) {
  RawValue out;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return out;
  DWORD size = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &out.type, nullptr, &size) == ERROR_SUCCESS) {
    // Tells an empty value, with exists true and no data, from a missing one.
    out.exists = true;
    out.data.resize(size);
    RegQueryValueExA(key, name.c_str(), nullptr, &out.type, out.data.data(), &size);
    out.data.resize(size);
  }
  RegCloseKey(key);
  return out;
}

}  // namespace regtest

namespace regtest {

void GrantOnly(const std::string& path, REGSAM rights) {
  HKEY key;
  // Asks for WRITE_DAC alone, so it needs no other right on the key.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS)
    throw std::runtime_error("cannot open " + path + " to change its access");
  EXPLICIT_ACCESS_A entry{};
  char everyone[] = "EVERYONE";
  BuildExplicitAccessWithNameA(&entry, everyone, rights, SET_ACCESS, NO_INHERITANCE);
  PACL acl = nullptr;
  // With no old list to merge, the new one holds this single entry. NO_INHERITANCE keeps it from
  // passing to subkeys.
  SetEntriesInAclA(1, &entry, nullptr, &acl);
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
  const LONG r = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd);
  // The descriptor only points at the list, so the list must live until RegSetKeySecurity has used
  // it.
  LocalFree(acl);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) throw std::runtime_error("cannot change the access of " + path);
}

void ResetAccess(const std::string& path) {
  HKEY key;
  // Returns quietly for a missing key, since Restore and DeleteKey call this without knowing
  // whether the key exists.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return;
  SECURITY_DESCRIPTOR sd;
  InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&sd, FALSE, nullptr, FALSE);  // no list: everyone may do anything
  RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd);
  RegCloseKey(key);
}

}  // namespace regtest
