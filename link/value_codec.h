// Values on the line: packing the value text of a write into the frame, the
// Float24 form, and turning the data of a value or attribute reply back into
// text.
//
// Windows-free.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link_state.h"

// Three high bytes of an IEEE single, most significant first (the low byte is
// dropped, not rounded).
void FloatToFloat24(float value, uint8_t out[3]);
// The single whose low byte is zero.
float Float24ToFloat(const uint8_t bytes[3]);

// The number a value text carries in `format`, read as a write packs it. The text counts whole:
// blanks around the number aside, nothing else before or after it, and all of it within the
// first nine characters, which are what the packing takes. The byte and 16-bit formats carry a
// plain whole number (a sign, digits); the Float24 formats a plain decimal (a sign, digits, one
// point '.', digits), to single precision rounded to nearest whatever the C locale. False for any
// other text (none at all, letters, an exponent, a comma) and for the formats that carry no
// number; `number` is then 0.
bool ReadValueText(uint8_t format, const char* text, double* number);
// "%.<decimals>f" with '.' whatever the C locale.
void FormatFixed(char* out, size_t size, double value, int decimals);

// Turns the first decimal comma among the first 9 characters of the WorkTable
// value of CurrentParamIndex into a point, for Float24 records only.
void NormalizeDecimalPoint();
// The same for `record`, outside any request.
void NormalizeRecordDecimalPoint(int record);
// The rule of both: the first ',' among the first 9 characters of `text` becomes '.'.
void PointForFirstComma(char* text);

// Value bytes of the write frame being built (Request.Frame) from
// RequestFormat and the WorkTable value text of CurrentParamIndex.
void PackValueBytes();

// Whether `text`, the value text of `record`, is a number the wire form of `format` carries, as
// the write will pack it (ReadValueText; a Float24 text with its first decimal comma as a
// point): a byte 0..255 (the sensor-type list counted from 1 on the wire), an unsigned 16-bit
// 0..65535, any plain decimal for Float24; the formats without a number always fit. A value that
// does not fit must never be sent: packed, it would reach the instrument as another value.
// `number` (optional) takes the number as typed.
bool ValueFitsFormat(int record, uint8_t format, const char* text, double* number = nullptr);

// The VKD752 rounding step: values are packed as typed.
void LeaveUnchanged();

// Number of index bytes at the end of the data of a frame with this tag.
int IndexBytesForTag(uint16_t tag);

// Decimals of the Float24 text of `record` requested with `tag`, by the
// active model's rules; -1 when no rule gives a usable number.
int Float24Decimals(int record, uint16_t tag);

// Value text of a value reply's data (dataLength = N, indexBytes = d) for
// `record` in `format`: at most 15 characters into `out` (16 bytes). False
// when the format makes no text. A Float24 also sets Values.PackedValue.
bool DecodeValueText(int record, uint8_t format, uint16_t tag, const uint8_t* data, int dataLength,
                     int indexBytes, char* out, size_t size);

// Sentinel text of a Float24 reply of `record`, or null when the first data
// byte is a plain number. `colourRecord` tells whether the record's colour
// turns ErrorColour too.
const char* SentinelTextFor(int record, uint8_t firstDataByte, bool* colourRecord);

// Attribute number taken from an attribute reply's byte for the hashed
// (name) record, or -1 when that record stores nothing.
int AttributeFromReplyByte(int nameRecord, uint8_t attributeByte);
// Whether the hashed record's reply value is the owner attribute.
bool AttributeIsOwner(int nameRecord);
