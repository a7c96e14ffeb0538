// Library anchor: keeps the target non-empty.
namespace quintara { void anchor_core() {} }
