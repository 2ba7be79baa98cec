#pragma once

// The case rows of the wire tests, shared by the checks that hold our classes against the stock ones
// and those that hold them against the schema read from the source tree.
namespace dm::tests::protocol
{

/// A message given in text format and its exact wire bytes.
struct ByteCase
{
    const char* message;
    const char* text;
    const char* hex;
};

/// Input bytes and the bytes a message of that class writes after reading them (what it kept, in field
/// order; empty when it kept nothing).
struct ReadCase
{
    const char* message;
    const char* input;
    const char* written;
};

}  // namespace dm::tests::protocol
