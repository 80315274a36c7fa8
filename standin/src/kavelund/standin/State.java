package kavelund.standin;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The stand-in's mutable state: what the interface can change and read back.
 * Every member is guarded by this object's lock.
 */
public final class State {
    public final Switches switches;
    public final long startedAt;

    final List<String> models = new ArrayList<>(List.of(
            "qwen2.5:7b", "llama3.2:3b", "mistral:7b-instruct", "gpt-4o-mini", "claude-sonnet-4.5"));
    int pullJobs;

    // Usage totals; chat answers add to them so the savings and stats move.
    long calls = 128;
    long promptTokens = 48_200;
    long completionTokens = 91_350;

    // Guarded by its own lock: reads take samples.
    final EnergyMeter energyMeter = new EnergyMeter();

    boolean allowInternet = true;
    boolean searchKeyConfigured;
    String searchProvider = "";

    final Map<String, Connectors.Connector> connectors = Connectors.initial();
    final Map<String, Map<String, Object>> managedAgents = new LinkedHashMap<>();
    final Map<String, List<Map<String, Object>>> bindings = new LinkedHashMap<>();
    int nextAgent = 1;
    int nextBinding = 1;
    long ingestedChunks;

    final Map<String, Map<String, Object>> leaderboard = new LinkedHashMap<>();

    public State(Switches switches, long startedAt) {
        this.switches = switches;
        this.startedAt = startedAt;
    }

    synchronized void addUsage(long prompt, long completion) {
        calls++;
        promptTokens += prompt;
        completionTokens += completion;
    }
}
