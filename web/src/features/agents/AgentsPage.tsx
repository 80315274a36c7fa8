// The coordinator and the specialist agents the local server reports, with
// their skills. The page has a neon look of its own (styles/agents-page.css).
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { agentCards, agentsOf, loadFailureText, type AgentCard } from './agent-status';
import { AGENTS_SERVER, useStorage } from './use-storage';

function Skills({ skills }: { skills: string[] }) {
  return (
    <div className="skills-container">
      {skills.map((skill, index) => (
        <span key={`${index}-${skill}`} className="skill-tag">
          {skill}
        </span>
      ))}
    </div>
  );
}

function SpecialistCard({ agent }: { agent: AgentCard }) {
  return (
    <div className="agent-card specialist-card">
      <div className="agent-header">
        <h3>{agent.name}</h3>
        <p className="agent-subtitle">{agent.subtitle}</p>
      </div>
      <Skills skills={agent.skills} />
    </div>
  );
}

export function AgentsPage() {
  const { makeRequest } = useStorage();
  const [agents, setAgents] = useState<Record<string, unknown>>({});
  const [loading, setLoading] = useState(true);
  // Why the last load failed; the cards already shown stay.
  const [failure, setFailure] = useState<string | null>(null);
  // Only the newest request may change the page; leaving the page outdates them all.
  const generation = useRef(0);

  const load = useCallback(async () => {
    const mine = ++generation.current;
    try {
      const next = agentsOf(await makeRequest('/v1/agents/status'));
      if (mine !== generation.current) return;
      if (next) setAgents(next);
      setFailure(null);
    } catch (error) {
      console.error('Failed to load agents:', error);
      if (mine === generation.current) setFailure(loadFailureText(error, AGENTS_SERVER));
    } finally {
      if (mine === generation.current) setLoading(false);
    }
  }, [makeRequest]);

  useEffect(() => {
    void load();
    return () => {
      generation.current++;
    };
  }, [load]);

  const { coordinator, specialists } = useMemo(() => agentCards(agents), [agents]);

  if (loading) {
    return (
      <div className="agents-backdrop">
        <div className="agents-page">Loading agents...</div>
      </div>
    );
  }
  return (
    <div className="agents-backdrop">
      <div className="agents-page">
        <h1>Agent Statuses</h1>
        {failure !== null && (
          <p role="alert" className="agents-error">
            {failure}
          </p>
        )}
        {coordinator && (
          <div className="quor-wrapper">
            <div className="agent-card quor-card">
              <div className="agent-header">
                <h2>Quor</h2>
                <p className="agent-subtitle">Coordinator</p>
              </div>
              <Skills skills={coordinator.skills} />
            </div>
          </div>
        )}
        {specialists.length > 0 && (
          <>
            <h3 className="specialists-heading">Specialist Agents</h3>
            <div className="agents-grid">
              {specialists.map((agent) => (
                <SpecialistCard key={agent.key} agent={agent} />
              ))}
            </div>
          </>
        )}
        <button type="button" className="refresh-btn" onClick={() => void load()}>
          Refresh
        </button>
      </div>
    </div>
  );
}
