// Prints the text cases of mono-format-cases.json as Mono's class libraries format them.
// Regenerate (needs Debian's mono-mcs and mono-runtime, never the build):
//   mcs tests/data/text/MonoFormatCases.cs -out:/tmp/cases.exe && mono /tmp/cases.exe > tests/data/text/mono-format-cases.json
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

static class MonoFormatCases {
    static readonly List<string> Lines = new List<string>();

    static string Json(string s) {
        var b = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"' || c == '\\') b.Append('\\').Append(c);
            else if (c < 0x20 || c > 0x7E) b.AppendFormat("\\u{0:x4}", (int)c);
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    static CultureInfo Culture(string name) {
        return name == "" ? CultureInfo.InvariantCulture : new CultureInfo(name);
    }

    // kind: "double" and "float" carry their bits in hex; "int", "long" and "string" their text.
    static void Add(string culture, string format, string kind, string value, object arg) {
        string expected = string.Format(Culture(culture), format, arg);
        Lines.Add(string.Format("{{\"culture\": {0}, \"format\": {1}, \"kind\": \"{2}\", \"value\": {3}, \"expected\": {4}}}",
                                Json(culture), Json(format), kind, Json(value), Json(expected)));
    }

    static void AddDouble(string culture, string format, double v) {
        Add(culture, format, "double", BitConverter.DoubleToInt64Bits(v).ToString("X16"), v);
    }

    static void AddFloat(string culture, string format, float v) {
        int bits = BitConverter.ToInt32(BitConverter.GetBytes(v), 0);
        Add(culture, format, "float", bits.ToString("X8"), v);
    }

    static void AddCase(string culture, string upperOrLower, string text) {
        var info = Culture(culture).TextInfo;
        string expected = upperOrLower == "upper" ? info.ToUpper(text) : info.ToLower(text);
        Lines.Add(string.Format("{{\"culture\": {0}, \"case\": \"{1}\", \"text\": {2}, \"expected\": {3}}}",
                                Json(culture), upperOrLower, Json(text), Json(expected)));
    }

    static void Main() {
        double[] doubles = {
            0.1 + 0.2, 0.1, 0.3, 1.005, 2.5, -2.5, 0.5, 0.125, 0.25, -0.001, -0.0, -0.4, 0.05,
            999.5, 1.0 / 3, 2.0 / 3, -1.0 / 3, 100, 12345.6789, 1234567.891, 0.000123, 1.5e-7,
            1e15, 1e16, 123456789012345678.0, 1e21, 1.7976931348623157e308, 4.94065645841247e-324,
            3.14159265358979, 2.675, 1.45, -1234.567, 0.0001, 0.00001234, 9.995, 0.9999999999999999,
            1e-5, 123.456e10, 31f / 60f, 10.7, 0.30000000000000004, 5e-16, -0.0049,
        };
        float[] floats = {
            31f / 60f, 16777216f, float.MaxValue, 0.1f, 1.1f, 3.14159f, -0.001f, 1e-7f, 0.3f,
            100.7f, 2.5f, 1234567.8f, float.Epsilon, 1f / 3, 0.1f + 0.2f, 123456789f, -0.0f,
            9.995f, 0.5166667f, 1e10f, 33.333332f,
        };
        string[] formats = {
            "{0}", "{0:G}", "{0:G3}", "{0:G7}", "{0:G9}", "{0:G15}", "{0:G16}", "{0:G17}", "{0:R}",
            "{0:F0}", "{0:F2}", "{0:F3}", "{0:F16}", "{0:N0}", "{0:N2}", "{0:E}", "{0:E2}", "{0:P0}",
            "{0:P2}", "{0:C}", "{0:0.00}", "{0:0.##}", "{0:#,##0.00}", "{0:0}", "{0:0.0E+00}",
        };
        foreach (double v in doubles) foreach (string f in formats) AddDouble("", f, v);
        foreach (float v in floats) foreach (string f in formats) AddFloat("", f, v);

        // Random values across magnitudes: the digits themselves.
        var random = new Random(20261227);
        string[] digitFormats = {
            "{0}", "{0:R}", "{0:F2}", "{0:E16}", "{0:G17}", "{0:N3}", "{0:G5}", "{0:g}", "{0:G8}",
            "{0:G16}", "{0:E15}", "{0:0.###E+0}", "{0,12:#,#.##}|",
        };
        for (int i = 0; i < 120; ++i) {
            double v = (random.NextDouble() - 0.3) * Math.Pow(10, random.Next(-30, 30));
            foreach (string f in digitFormats) AddDouble("", f, v);
            float single = (float)((random.NextDouble() - 0.3) * Math.Pow(10, random.Next(-12, 12)));
            foreach (string f in digitFormats) AddFloat("", f, single);
        }

        // Culture separators on the same rules.
        foreach (string culture in new[] { "en-US", "de-DE", "tr-TR" }) {
            foreach (string f in new[] { "{0}", "{0:F2}", "{0:N0}", "{0:N2}", "{0:R}" }) {
                foreach (double v in new[] { 0.1 + 0.2, 1.005, -0.001, 1234567.891, 1.5e-7 }) AddDouble(culture, f, v);
                foreach (float v in new[] { 31f / 60f, 16777216f, -0.001f }) AddFloat(culture, f, v);
            }
        }

        // Integers keep every digit.
        foreach (long v in new[] { 0L, -7L, 1234567L, long.MaxValue, long.MinValue }) {
            foreach (string f in new[] { "{0}", "{0:N0}", "{0:F2}", "{0:G3}", "{0:D8}", "{0:X}" }) {
                Add("", f, "long", v.ToString(CultureInfo.InvariantCulture), v);
            }
        }

        // Alignment counts UTF-16 units.
        foreach (string s in new[] { "ab", "\u00e9t\u00e9", "\U0001F600", "a\U0001F600b", "\u4e2d\u6587" }) {
            foreach (string f in new[] { "[{0,4}]", "[{0,-4}]", "[{0,1}]" }) Add("", f, "string", s, s);
        }

        // Case pairs: Latin Extended-B, micro sign, capital sharp s, Greek symbol forms,
        // fullwidth letters, and the Turkish i.
        var sb = new StringBuilder();
        for (int c = 0x0180; c <= 0x01DD; ++c) sb.Append((char)c);
        string extendedB = sb.ToString();
        string[] texts = {
            extendedB, "\u00b5", "\u1e9e", "\u03c2\u03d0\u03d1\u03d5\u03d6\u03f0\u03f1\u03f5",
            "\uff21\uff22\uff3a\uff41\uff42\uff5a", "\u01c4\u01c5\u01c6\u01f1\u01f2\u01f3",
            "Stra\u00dfe", "\u0391\u03c9\u0416\u044f\u0531",
        };
        foreach (string culture in new[] { "en-US", "tr-TR" }) {
            foreach (string t in texts) {
                AddCase(culture, "upper", t);
                AddCase(culture, "lower", t);
            }
        }
        // The dotted and dotless i: Turkish pairs them with I and i; invariant text keeps them
        // apart. (Mono's en-US maps them as well; we keep them as invariant text does, as
        // current .NET does in every culture but Turkish.)
        foreach (string culture in new[] { "", "tr-TR" }) {
            foreach (string t in new[] { "Iii\u0131", "\u0130I", "\u0130stanbul \u0131s\u0131k" }) {
                AddCase(culture, "upper", t);
                AddCase(culture, "lower", t);
            }
        }

        Console.WriteLine("[");
        for (int i = 0; i < Lines.Count; ++i) Console.WriteLine("  " + Lines[i] + (i + 1 < Lines.Count ? "," : ""));
        Console.WriteLine("]");
    }
}
