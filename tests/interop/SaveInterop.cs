// The .NET peer of the save-file tests: writes saved games with the runtime's
// own BinaryFormatter and reads files back with it.
//   mono Sudsword.exe write CASE FILE   writes one of the cases below
//   mono Sudsword.exe read FILE         prints the saved game as JSON, in the
//                                       save inspector's shape
// Every case has a twin in cases.cpp that builds the same record with the
// same operations, so both sides can be compared byte for byte.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class PersistentData
{
    public bool IsIntroDisplayed;
    public Dictionary<int, decimal> LevelsCompletedWithCoins = new Dictionary<int, decimal>();
    public Dictionary<string, float> Items = new Dictionary<string, float>();
    public float ShootInterval;
    public float MoveSpeed;
    public float BubbleDistance;
    public int Lives;
}

// Takes the record from any assembly, as the game's reader does.
sealed class AnyAssemblyBinder : SerializationBinder
{
    public override Type BindToType(string assemblyName, string typeName)
    {
        if (typeName == "PersistentData") return typeof(PersistentData);
        return Type.GetType(typeName + ", " + assemblyName, true);
    }
}

static class Cases
{
    static PersistentData MidGame()
    {
        var d = new PersistentData();
        d.IsIntroDisplayed = true;
        d.LevelsCompletedWithCoins[1] = 12.5m;
        d.LevelsCompletedWithCoins[2] = 2.60m;
        d.LevelsCompletedWithCoins[3] = 40.1m;
        d.Items["HastePotion"] = 0.5f;
        d.Items["SpeedPotion"] = 1f;
        d.ShootInterval = 0.2f;
        d.MoveSpeed = 4;
        d.BubbleDistance = 0.4f;
        d.Lives = 1;
        return d;
    }

    static PersistentData AllLevels()
    {
        var d = new PersistentData();
        d.IsIntroDisplayed = true;
        for (int level = 1; level <= 40; level++) d.LevelsCompletedWithCoins[level] = 1.1m * level;
        d.LevelsCompletedWithCoins[0] = 7.5m;
        d.Items["HastePotion"] = 0.016666668f;
        d.Items["SpeedPotion"] = 0.65f;
        d.Items["LongShotPotion"] = 1f;
        d.ShootInterval = 0.2f;
        d.MoveSpeed = 4;
        d.BubbleDistance = 0.65f;
        d.Lives = 1;
        return d;
    }

    static PersistentData TrailingZeros()
    {
        var d = new PersistentData();
        d.LevelsCompletedWithCoins[1] = 2.60m;
        d.LevelsCompletedWithCoins[2] = 10.00m;
        d.LevelsCompletedWithCoins[3] = 0.0m;
        d.LevelsCompletedWithCoins[4] = decimal.MaxValue;
        d.LevelsCompletedWithCoins[5] = decimal.MinValue;
        d.LevelsCompletedWithCoins[6] = 0.0000000000000000000000000001m;
        d.LevelsCompletedWithCoins[7] = -1.5m;
        d.Items["LongShotPotion"] = 0.65f;
        d.ShootInterval = 0.5f;
        d.MoveSpeed = 3;
        d.BubbleDistance = 0.4f;
        return d;
    }

    static PersistentData Cleared()
    {
        var d = new PersistentData();
        d.IsIntroDisplayed = true;
        for (int level = 1; level <= 5; level++) d.LevelsCompletedWithCoins[level] = level;
        d.LevelsCompletedWithCoins.Clear();
        d.Items.Clear();
        d.ShootInterval = 0.5f;
        d.MoveSpeed = 3;
        d.BubbleDistance = 0.4f;
        d.Lives = 1;
        return d;
    }

    static PersistentData ReusedSlots()
    {
        var d = new PersistentData();
        d.LevelsCompletedWithCoins[1] = 1m;
        d.LevelsCompletedWithCoins[2] = 2m;
        d.LevelsCompletedWithCoins[3] = 3m;
        d.LevelsCompletedWithCoins.Remove(2);
        d.LevelsCompletedWithCoins[1] = 5.5m;
        d.LevelsCompletedWithCoins[4] = 4.4m;
        d.Items["HastePotion"] = 1f;
        d.Items["SpeedPotion"] = 1f;
        d.Items["LongShotPotion"] = 1f;
        d.Items.Remove("HastePotion");
        d.Items["HastePotion"] = 0.5f;
        d.Lives = 1;
        return d;
    }

    static PersistentData NullLevels()
    {
        var d = new PersistentData();
        d.LevelsCompletedWithCoins = null;
        d.Items["HastePotion"] = 0.25f;
        d.Lives = 1;
        return d;
    }

    static PersistentData NullItems()
    {
        var d = new PersistentData();
        d.LevelsCompletedWithCoins[1] = 3.5m;
        d.Items = null;
        d.Lives = 1;
        return d;
    }

    public static PersistentData Build(string name)
    {
        switch (name)
        {
            case "new_game": return new PersistentData();
            case "mid_game": return MidGame();
            case "all_levels": return AllLevels();
            case "trailing_zeros": return TrailingZeros();
            case "cleared": return Cleared();
            case "reused_slots": return ReusedSlots();
            case "null_levels": return NullLevels();
            case "null_items": return NullItems();
        }
        throw new ArgumentException("unknown case " + name);
    }
}

static class Json
{
    static string Text(string s)
    {
        var b = new StringBuilder("\"");
        foreach (char c in s)
        {
            if (c == '"' || c == '\\') b.Append('\\').Append(c);
            else if (c < ' ') b.Append("\\u").Append(((int)c).ToString("x4"));
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    // Nine significant digits always read back as the same float.
    static string Number(float f) { return f.ToString("G9", CultureInfo.InvariantCulture); }

    public static string Of(PersistentData d)
    {
        var ci = CultureInfo.InvariantCulture;
        var levels = new List<string>();
        if (d.LevelsCompletedWithCoins != null)
            foreach (var kv in d.LevelsCompletedWithCoins)
                levels.Add(Text(kv.Key.ToString(ci)) + ": " + Text(kv.Value.ToString(ci)));
        var items = new List<string>();
        if (d.Items != null)
            foreach (var kv in d.Items) items.Add(Text(kv.Key) + ": " + Number(kv.Value));
        return "{\"IsIntroDisplayed\": " + (d.IsIntroDisplayed ? "true" : "false") +
               ", \"LevelsCompletedWithCoins\": {" + string.Join(", ", levels) + "}" +
               ", \"Items\": {" + string.Join(", ", items) + "}" +
               ", \"ShootInterval\": " + Number(d.ShootInterval) +
               ", \"MoveSpeed\": " + Number(d.MoveSpeed) +
               ", \"BubbleDistance\": " + Number(d.BubbleDistance) +
               ", \"Lives\": " + d.Lives.ToString(ci) + "}";
    }
}

static class Program
{
    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 3 && args[0] == "write")
            {
                using (var file = File.Create(args[2]))
                    new BinaryFormatter().Serialize(file, Cases.Build(args[1]));
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                var formatter = new BinaryFormatter { Binder = new AnyAssemblyBinder() };
                using (var file = File.OpenRead(args[1]))
                    Console.WriteLine(Json.Of((PersistentData)formatter.Deserialize(file)));
                return 0;
            }
            Console.Error.WriteLine("usage: Sudsword.exe write CASE FILE | read FILE");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
